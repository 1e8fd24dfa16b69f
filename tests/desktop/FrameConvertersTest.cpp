// The main frame's hold on the converter registry and the current user's PC link map.
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <QAbstractItemView>
#include <QTest>

#include <gtest/gtest.h>

#include "catalog/CardKind.h"
#include "desktop/conversion/CConverterRegistry.h"
#include "desktop/conversion/CPcLinkMap.h"
#include "desktop/frame/gui/CMainFrame.h"
#include "desktop/users/CDesktopUsers.h"
#include "desktop/users/CPlatformUserLibrary.h"
#include "desktop/views/CommandIds.h"
#include "desktop/views/gui/CFilesView.h"
#include "tests/support/DesktopFixture.h"
#include "tests/support/ShellOpenRecorder.h"

namespace {

TEST(FrameConvertersTest, TheFrameOwnsTheRegistryAndTheUsersLinkMap) {
    CDesktopFixture fixture;
    fixture.AddUser("Alice", 11, true);
    fixture.WriteCards("Alice", kCardKindNone, kCardKindNone);
    fixture.StoreCurrentUser("Alice", 11);
    CPlatformUserLibrary library;
    CScriptedUserChooser chooser;
    CDesktopUsers users(library, chooser);
    EXPECT_EQ(ConverterRegistry(), nullptr);

    std::unique_ptr<CMainFrame> frame = CMainFrame::Create(users);
    ASSERT_NE(frame, nullptr);
    EXPECT_NE(ConverterRegistry(), nullptr);
    ASSERT_NE(PcLinkMap(), nullptr);
    EXPECT_EQ(PcLinkMap()->FilePath(), fixture.DataFolder("Alice") + "pcmap.dat");
    PcLinkMap()->SetLink("Game", "/games/Game.prc");

    frame.reset();
    EXPECT_EQ(ConverterRegistry(), nullptr);
    EXPECT_EQ(PcLinkMap(), nullptr);
    std::string path;
    EXPECT_TRUE(CPcLinkMap(fixture.DataFolder("Alice")).Lookup("Game", path));
}

TEST(FrameConvertersTest, DoubleClickingALinkedEntryOpensItsPcFile) {
    CDesktopFixture fixture;
    fixture.AddUser("Alice", 11, true);
    fixture.WriteCatalog("Alice", 3);
    fixture.WriteCards("Alice", kCardKindNone, kCardKindNone);
    fixture.StoreCurrentUser("Alice", 11);
    const std::string pcFile = fixture.DataFolder("Alice") + "App00001.txt";
    std::ofstream(pcFile) << "text\n";
    CShellOpenRecorder shell(fixture.DataFolder("Alice"));
    CPlatformUserLibrary library;
    CScriptedUserChooser chooser;
    CDesktopUsers users(library, chooser);
    std::unique_ptr<CMainFrame> frame = CMainFrame::Create(users);
    ASSERT_NE(frame, nullptr);
    PcLinkMap()->SetLink("App00001", pcFile);
    frame->show();
    frame->RunCommand(ID_VIEW_DETAILS);
    QAbstractItemView* view = frame->FilesPane()->CurrentItemView();
    QCoreApplication::processEvents();
    int row = 0;
    while (row < view->model()->rowCount() &&
           view->model()->index(row, 0).data().toString() != "App00001") {
        ++row;
    }
    ASSERT_LT(row, view->model()->rowCount());
    const QRect rect = view->visualRect(view->model()->index(row, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    EXPECT_EQ(shell.Opened(), std::vector<std::string>{pcFile});
}

} // namespace
