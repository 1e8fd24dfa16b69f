// The main frame's hold on the converter registry and the current user's PC link map.
#include <memory>

#include <gtest/gtest.h>

#include "catalog/CardKind.h"
#include "desktop/CDesktopUsers.h"
#include "desktop/CMainFrame.h"
#include "desktop/CPlatformUserLibrary.h"
#include "desktop/conversion/CConverterRegistry.h"
#include "desktop/conversion/CPcLinkMap.h"
#include "tests/desktop/DesktopFixture.h"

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

} // namespace
