// The main window's habits of Linux file managers: pending changes in sight, find by typing,
// Reload, free space at a glance, a window that remembers itself, one program one window.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include <QAbstractItemView>
#include <QImage>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QProgressBar>
#include <QSplitter>
#include <QTest>

#include <gtest/gtest.h>

#include "catalog/CFileCatalog.h"
#include "catalog/COVDeskConfig.h"
#include "catalog/CardKind.h"
#include "catalog/EntryFlags.h"
#include "desktop/app/gui/CHandedFiles.h"
#include "desktop/frame/FrameResourceIds.h"
#include "desktop/frame/gui/CFrameStatusBar.h"
#include "desktop/frame/gui/CFrameWindowListing.h"
#include "desktop/frame/gui/CMainFrame.h"
#include "desktop/handover/HandOver.h"
#include "desktop/session/CDesktopSession.h"
#include "desktop/users/CDesktopUsers.h"
#include "desktop/users/CPlatformUserLibrary.h"
#include "desktop/views/CFileRows.h"
#include "desktop/views/CommandIds.h"
#include "desktop/views/gui/CFilesView.h"
#include "desktop/views/gui/CFilterBar.h"
#include "desktop/views/gui/CFoldersView.h"
#include "tests/support/DesktopFixture.h"

namespace {

using namespace std::chrono_literals;

class FrameHabitsTest : public testing::Test {
protected:
    // Alice, synchronised and current, with an SD card and three applications in RAM.
    void SetUp() override {
        m_fixture.AddUser("Alice", 11, true);
        m_fixture.WriteCards("Alice", kCardKindSd, kCardKindNone);
        m_fixture.StoreCurrentUser("Alice", 11);
        m_fixture.WriteCatalog("Alice", 3);
    }

    std::unique_ptr<CMainFrame> CreateShown() {
        auto frame = CMainFrame::Create(m_users);
        EXPECT_NE(frame, nullptr);
        if (frame != nullptr) {
            frame->show();
            frame->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(frame.get()));
        }
        return frame;
    }

    static QStringList Names(const CFilesView& files) {
        QStringList names;
        for (int row = 0; row < files.RowCount(); ++row) {
            names << files.Model()->index(row, 0).data().toString();
        }
        return names;
    }

    static void SelectRow(CFilesView& files, int row) {
        files.CurrentItemView()->selectionModel()->select(files.Model()->index(row, 0),
                                                          QItemSelectionModel::ClearAndSelect |
                                                              QItemSelectionModel::Rows);
    }

    static QImage Icon(const CFilesView& files, int row) {
        return files.Model()->index(row, 0).data(Qt::DecorationRole).value<QPixmap>().toImage();
    }

    CDesktopFixture m_fixture;
    CPlatformUserLibrary m_library;
    CScriptedUserChooser m_chooser;
    CDesktopUsers m_users{m_library, m_chooser};
};

TEST_F(FrameHabitsTest, PendingChangesShowInTheListAndAreCountedInTheStatusBar) {
    auto frame = CreateShown();
    ASSERT_NE(frame, nullptr);
    CFilesView& files = *frame->FilesPane();
    ASSERT_EQ(files.RowCount(), 3);
    EXPECT_FALSE(frame->StatusBar().PendingPane().isVisible()) << "nothing waits yet";

    SelectRow(files, 0);
    files.RunCommand(ID_MOVE_TO_CARD1);
    EXPECT_TRUE(frame->StatusBar().PendingPane().isVisible());
    EXPECT_EQ(frame->StatusBar().PendingPane().toolTip(), "1 change waits for the next HotSync");
    SelectRow(files, 1);
    files.RunCommand(ID_MOVE_TO_CARD1);
    EXPECT_EQ(frame->StatusBar().PendingPane().toolTip(), "2 changes wait for the next HotSync");

    frame->RunCommand(ID_VIEW_DETAILS);
    const QImage plain = Icon(files, 2);
    const auto state = [&](int row) {
        return files.Model()->index(row, CFileRows::kStateColumn).data().toString();
    };
    EXPECT_EQ(files.Model()->headerData(CFileRows::kStateColumn, Qt::Horizontal).toString(),
              "State");
    EXPECT_EQ(state(0), "To move to SD Card");
    EXPECT_EQ(state(2), "");
    // The same application's icon, with and without the emblem of its move.
    EXPECT_FALSE(plain.isNull());
    EXPECT_NE(Icon(files, 0), plain);
    EXPECT_EQ(Icon(files, 0).size(), plain.size());
}

TEST_F(FrameHabitsTest, CtrlFOrTypingNarrowsTheListAndEscapeShowsItAllAgain) {
    auto frame = CreateShown();
    ASSERT_NE(frame, nullptr);
    CFilesView& files = *frame->FilesPane();
    CFilterBar& bar = files.FilterBar();
    EXPECT_FALSE(files.IsFilterBarOpen());
    EXPECT_EQ(frame->CommandText(ID_VIEW_FILTER), "Filter...");

    QTest::keyClick(frame.get(), Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(files.IsFilterBarOpen());
    EXPECT_TRUE(bar.Edit().hasFocus());
    QTest::keyClicks(&bar.Edit(), "p00001");
    EXPECT_EQ(Names(files), QStringList{"App00001"}) << "in any letter case";
    QTest::keyClick(&bar.Edit(), Qt::Key_Escape);
    EXPECT_FALSE(files.IsFilterBarOpen());
    EXPECT_EQ(files.RowCount(), 3);
    EXPECT_TRUE(files.CurrentItemView()->hasFocus()) << "the rows have the focus again";

    // A character typed in the rows opens the bar with it; Enter hands the rows the focus.
    QTest::keyClick(files.CurrentItemView(), Qt::Key_2);
    ASSERT_TRUE(files.IsFilterBarOpen());
    EXPECT_EQ(bar.Text(), "2");
    EXPECT_EQ(Names(files), QStringList{"App00002"});
    QTest::keyClick(&bar.Edit(), Qt::Key_Return);
    EXPECT_TRUE(files.CurrentItemView()->hasFocus());
    QTest::keyClick(files.CurrentItemView(), Qt::Key_X);
    EXPECT_EQ(bar.Text(), "2x");
    EXPECT_EQ(files.RowCount(), 0);
    QTest::keyClick(files.CurrentItemView(), Qt::Key_Escape);
    EXPECT_FALSE(files.IsFilterBarOpen());

    // Another node is another list: the text does not follow.
    QTest::keyClick(files.CurrentItemView(), Qt::Key_A);
    ASSERT_TRUE(files.IsFilterBarOpen());
    frame->FoldersPane()->SelectNodeOfKind(kNodeUnassigned);
    EXPECT_FALSE(files.IsFilterBarOpen());
    EXPECT_EQ(files.RowCount(), 3);
}

// F5 takes what a HotSync made outside the program left on disk, writes nothing over it, and
// keeps the window's view choices.
TEST_F(FrameHabitsTest, F5ReadsTheFilesAgainWithoutWritingOverThem) {
    const std::uint32_t games = m_fixture.AddFolder("Alice", "Games");
    auto frame = CreateShown();
    ASSERT_NE(frame, nullptr);
    CFileCatalog* catalog = FileCatalog();
    ASSERT_NE(catalog, nullptr);
    catalog->MoveToFolder(games, catalog->GetFirst()); // saved, as every change is
    frame->RunCommand(ID_VIEW_DETAILS);
    frame->FoldersPane()->SelectFolderById(games);
    m_fixture.Boxes().QueueAnswer(true);
    frame->FoldersPane()->RunCommand(ID_FOLDER_DELETE); // its file is unfiled
    frame->FoldersPane()->SelectNodeOfKind(kNodeApplications);

    const std::string folder = m_fixture.DataFolder("Alice");
    {
        CFileCatalog behind(folder);
        ASSERT_TRUE(behind.Load());
        auto fresh = std::make_unique<CFileEntry>();
        fresh->m_strName = "Fresh";
        fresh->m_dwType = 0x6170706C; // 'appl'
        behind.InsertIntoFolder(std::move(fresh));
        ASSERT_TRUE(behind.Save());
        COVDeskConfig record(folder);
        record.m_dwRamFree = 4096;
        ASSERT_TRUE(record.Save());
    }
    const auto bytes = [&](const char* name) {
        std::ifstream file(folder + name, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(file)), {});
    };
    const std::string filesDat = bytes("files.dat");

    QTest::keyClick(frame.get(), Qt::Key_F5);
    EXPECT_EQ(bytes("files.dat"), filesDat);
    EXPECT_EQ(Names(*frame->FilesPane()),
              (QStringList{"App00000", "App00001", "App00002", "Fresh"}));
    EXPECT_EQ(frame->StatusBar().PaneText(ID_PANE_RAM), "Ram: 4.0/16.0 M");
    EXPECT_EQ(frame->FilesPane()->ViewMode(), CFilesView::kDetails);
    EXPECT_EQ(frame->FoldersPane()->GetSelectedNode()->m_nKind, kNodeApplications);
    frame->FoldersPane()->SelectNodeOfKind(kNodeUnassigned);
    EXPECT_EQ(frame->FilesPane()->RowCount(), 4) << "the deleted folder's file stays unfiled";
    EXPECT_EQ(COVDeskConfig(folder).m_nViewMode, CFilesView::kDetails);
}

// At 720 pixels the status bar's panes leave the count too little room for its whole sentence:
// it says it shorter, never cut off, with the sentence in its tooltip.
TEST_F(FrameHabitsTest, TheCountOfChangesIsNeverCutOff) {
    auto frame = CreateShown();
    ASSERT_NE(frame, nullptr);
    CFilesView& files = *frame->FilesPane();
    SelectRow(files, 0);
    files.RunCommand(ID_MOVE_TO_CARD1);
    const QLabel& pending = frame->StatusBar().PendingPane();
    for (const int width : {720, 1600}) {
        frame->showNormal();
        frame->resize(width, 600);
        QTest::qWait(20);
        QCoreApplication::processEvents();
        EXPECT_LE(pending.fontMetrics().horizontalAdvance(pending.text()),
                  pending.contentsRect().width())
            << pending.text().toStdString() << " at " << width;
        EXPECT_EQ(pending.toolTip(), "1 change waits for the next HotSync");
    }
    EXPECT_EQ(pending.text(), "1 change waits for the next HotSync") << "room for all of it";
}

TEST_F(FrameHabitsTest, EachMemoryHasAUsageBarBesideItsFigures) {
    auto frame = CreateShown();
    ASSERT_NE(frame, nullptr);
    const QProgressBar* ram = frame->StatusBar().UsageBar(ID_PANE_RAM);
    const QProgressBar* card = frame->StatusBar().UsageBar(ID_PANE_CARD1);
    ASSERT_NE(ram, nullptr);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(frame->StatusBar().UsageBar(ID_PANE_USER), nullptr);
    EXPECT_EQ(ram->value(), 47); // 8.5 of 16 M free
    EXPECT_EQ(ram->toolTip(), "Ram: 8.5 M free of 16.0 M (47% used)");
    EXPECT_EQ(card->value(), 98);
    EXPECT_TRUE(ram->isVisible());

    // The figures change, as a queued move changes them, and the bar with them.
    frame->Session().Settings()->m_dwRamFree -= 8 * 1024;
    frame->UpdateStatusBar();
    EXPECT_EQ(ram->value(), 97);

    // With nothing in use the bar still shows a sliver of fill, so it reads as a bar.
    frame->StatusBar().SetUsageBars({{ID_PANE_RAM, 0, "Ram: 16.0 M free of 16.0 M (0% used)"}});
    const QImage empty = frame->StatusBar().UsageBar(ID_PANE_RAM)->grab().toImage();
    // The fill is drawn shaded from the highlight colour; the trough is grey.
    const int fillHue = ram->palette().color(QPalette::Highlight).hue();
    int filled = 0;
    for (int x = 0; x < empty.width(); ++x) {
        const QColor pixel(empty.pixel(x, empty.height() / 2));
        filled += pixel.saturation() > 80 && std::abs(pixel.hue() - fillHue) < 20 ? 1 : 0;
    }
    EXPECT_GE(filled, 1);
}

TEST_F(FrameHabitsTest, TheWindowComesBackAsItWasLeft) {
    {
        auto first = CMainFrame::Create(m_users);
        ASSERT_NE(first, nullptr);
        first->ShowAsLeft();
        EXPECT_TRUE(first->isMaximized()) << "maximised the first time, as before";
        first->showNormal();
        first->resize(700, 500); // within the offscreen screen
        first->Splitter().setSizes({300, 600});
        first->FilesPane()->SetColumnWidths({260, 0, 0, 0, 0, 150});
        ASSERT_TRUE(QTest::qWaitFor([&] { return first->size() == QSize(700, 500); }));
        first->close();
    }
    auto again = CMainFrame::Create(m_users);
    ASSERT_NE(again, nullptr);
    again->ShowAsLeft();
    EXPECT_FALSE(again->isMaximized());
    EXPECT_EQ(again->size(), QSize(700, 500));
    EXPECT_EQ(again->Splitter().sizes().value(0), 300);
    EXPECT_EQ(again->FilesPane()->ColumnWidths().front(), 260);
    EXPECT_EQ(again->FilesPane()->ColumnWidths().back(), 150);
}

// A later start brings a minimised window back as it was before, maximised here.
TEST_F(FrameHabitsTest, AHandOverBringsAMinimisedWindowBackAsItWas) {
    auto frame = CreateShown();
    ASSERT_NE(frame, nullptr);
    frame->showMaximized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame->isMaximized(); }));
    frame->showMinimized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame->isMinimized(); }));
    frame->OpenHandedFiles({});
    EXPECT_FALSE(frame->isMinimized());
    EXPECT_TRUE(frame->isMaximized());
    EXPECT_TRUE(frame->isVisible());
}

// A later start's request reaches the running window through the window list: the window
// takes the files into the selected folder's list.
TEST_F(FrameHabitsTest, ALaterStartHandsItsFilesToTheRunningWindow) {
    m_fixture.WriteCards("Alice", kCardKindNone, kCardKindNone); // RAM takes it without asking
    auto frame = CreateShown();
    ASSERT_NE(frame, nullptr);
    CFrameWindowListing listing([] {});
    ASSERT_TRUE(listing.IsListed());
    CHandedFiles handed;
    listing.SetOpenHandler([&](SOpenRequest request) { handed.Add(std::move(request.files)); });
    handed.SetTarget([&](const std::vector<std::string>& files) { frame->OpenHandedFiles(files); });
    frame->FoldersPane()->SelectNodeOfKind(kNodeUnassigned);

    CTempDir pc;
    const std::string game = pc.File("Game.prc");
    std::ofstream(game) << "not much of a game";
    EHandOver result = EHandOver::NoWindow;
    std::thread second(
        [&] { result = HandToRunningCopy(CFrameWindowListing::kClassName, SOpenRequest{{game}}); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame->FilesPane()->RowCount() == 4; }, 10000));
    second.join();
    EXPECT_EQ(result, EHandOver::Handed);
    EXPECT_EQ(Names(*frame->FilesPane()).back(), "Game");
    const CFileEntry* installed = frame->FilesPane()->SelectedEntries().empty()
                                      ? FileCatalog()->GetVisibleAt(frame->FilesPane()->Filter(), 3)
                                      : nullptr;
    ASSERT_NE(installed, nullptr);
    EXPECT_NE(installed->m_dwFlags & OV_ENTRY_NEW, 0u);
    EXPECT_EQ(frame->StatusBar().PendingPane().text(), "1 change waits for the next HotSync");
}

} // namespace
