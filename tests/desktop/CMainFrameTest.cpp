/*
 * Drives the main frame as a user would and checks its menus, toolbar, panes, focus, start-up,
 * user change, moves and undo. A test first writes users, cards and catalogs through the fixture,
 * then creates the frame, which opens on that data. It acts through commands, key presses or
 * selections, and looks at the widgets or at the settings record and files.dat read afresh from
 * disk. Commands follow the pane that has the focus, so tests that depend on it show and activate
 * the frame first. The scripted chooser stands in for the user dialog, and the fixture keeps the
 * texts of the message boxes.
 */
#include "desktop/frame/gui/CMainFrame.h"

#include <QAbstractItemView>
#include <QAction>
#include <QItemSelectionModel>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include "catalog/CFileCatalog.h"
#include "catalog/COVDeskConfig.h"
#include "catalog/CardKind.h"
#include "desktop/frame/FrameResourceIds.h"
#include "desktop/frame/gui/CFrameStatusBar.h"
#include "desktop/session/CDesktopSession.h"
#include "desktop/storage/DeleteChoice.h"
#include "desktop/users/CDesktopUsers.h"
#include "desktop/users/CPlatformUserLibrary.h"
#include "desktop/users/DesktopMessages.h"
#include "desktop/views/CommandIds.h"
#include "desktop/views/gui/CFilesView.h"
#include "desktop/views/gui/CFoldersView.h"
#include "tests/support/DesktopFixture.h"

namespace {

// Answers the delete question with the one choice given at construction, so that a delete command
// runs through without a dialog waiting for input. It never returns the empty optional.
class CFixedDeleteAnswer : public IDeleteConfirmer {
public:
    explicit CFixedDeleteAnswer(EDeleteChoice answer) : m_answer(answer) {}
    std::optional<EDeleteChoice> ConfirmDelete() override { return m_answer; }

private:
    EDeleteChoice m_answer;
};

// Holds the objects a frame is created from. The frames themselves are locals of each test, so
// they are gone before these members are destroyed.
class CMainFrameTest : public testing::Test {
protected:
    // Alice, synchronised, stored as current, with the given cards.
    void SetUpAlice(std::uint16_t card1, std::uint16_t card2) {
        // The name and id must match those stored as current below. The true marks her as
        // synchronised; a user added with false, as Bob is in one test, is refused with a message
        // to run a HotSync.
        m_fixture.AddUser("Alice", 11, true);
        m_fixture.WriteCards("Alice", card1, card2);
        m_fixture.StoreCurrentUser("Alice", 11);
    }

    // The result is null when no user can be settled on, as in the test without users, so callers
    // assert on it before use.
    std::unique_ptr<CMainFrame> Create() { return CMainFrame::Create(m_users); }

    // Shown and active, so that focus changes reach the frame.
    static void ShowActive(CMainFrame& frame) {
        frame.show();
        frame.activateWindow();
        // A failed assertion leaves only this helper: the failure is recorded, and the calling
        // test goes on.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    }

    // Finds a button by the command id its action carries as data. An action without data reads as
    // 0, so 0 is not an id to look for. An unknown id records a failure and gives null.
    static QAction* ToolbarAction(CMainFrame& frame, int id) {
        for (QAction* action : frame.ToolBar().actions()) {
            if (action->data().toInt() == id) {
                return action;
            }
        }
        ADD_FAILURE() << "no toolbar button " << id;
        return nullptr;
    }

    bool ToolbarButtonVisible(CMainFrame& frame, int id) {
        const QAction* action = ToolbarAction(frame, id);
        // An action's visibility is its own flag and does not depend on the window, so this also
        // answers for a frame that was never shown.
        return action != nullptr && action->isVisible();
    }

    std::vector<int> ToolbarIds(CMainFrame& frame) {
        std::vector<int> ids;
        for (QAction* action : frame.ToolBar().actions()) {
            // Separators become 0, so a comparison checks the grouping as well as the order.
            // Hidden buttons are listed too.
            ids.push_back(action->isSeparator() ? 0 : action->data().toInt());
        }
        return ids;
    }

    // The view items, toolbar and panes of a frame whose handheld has no card.
    void ExpectNoCards(CMainFrame& frame) {
        EXPECT_EQ(frame.CommandText(ID_VIEW_RAM), "RAM");
        EXPECT_EQ(frame.CommandText(ID_VIEW_CARD1), "No Card");
        EXPECT_EQ(frame.CommandText(ID_VIEW_CARD2), "No Card");
        EXPECT_EQ(frame.CommandText(ID_VIEW_BOTH), "Both");
        EXPECT_FALSE(frame.IsCommandEnabled(ID_VIEW_CARD1));
        EXPECT_FALSE(frame.IsCommandEnabled(ID_VIEW_CARD2));
        // Both stays enabled although there is no card; only the two card items are greyed.
        EXPECT_TRUE(frame.IsCommandEnabled(ID_VIEW_BOTH));
        EXPECT_FALSE(ToolbarButtonVisible(frame, ID_MOVE_TO_RAM));
        EXPECT_FALSE(ToolbarButtonVisible(frame, ID_MOVE_TO_CARD));
        EXPECT_TRUE(ToolbarButtonVisible(frame, ID_FILE_DELETE));
        // The lists are compared whole, so a card pane left over without a card would fail here.
        EXPECT_EQ(frame.StatusBar().PaneIds(), (std::vector<int>{ID_PANE_USER, ID_PANE_RAM}));
    }

    // Gives the texts in menu order, card 1 before card 2; the move test relies on the same order
    // when it triggers the second item.
    QStringList MoveMenuTexts(CMainFrame& frame) {
        QStringList texts;
        for (QAction* action : frame.MoveToCardMenu().actions()) {
            texts << action->text();
        }
        return texts;
    }

    // The order of these members matters: the fixture is built first and destroyed last, so the
    // others live within its lifetime, and m_users is built from the library and the chooser,
    // which must therefore stand before it.
    CDesktopFixture m_fixture;
    CPlatformUserLibrary m_library;
    CScriptedUserChooser m_chooser;
    CDesktopUsers m_users{m_library, m_chooser};
};

} // namespace

TEST_F(CMainFrameTest, TitleSplitterAndToolbarOrder) {
    SetUpAlice(kCardKindSd, kCardKindNone);
    auto frame = Create();
    ASSERT_NE(frame, nullptr);
    // The splitter gets its real sizes when the window is laid out, so the frame is shown before
    // its pane width is read.
    ShowActive(*frame);
    EXPECT_EQ(frame->windowTitle(), "Orvane Pro - Desktop 1.04");
    ASSERT_EQ(frame->Splitter().count(), 2);
    EXPECT_EQ(frame->Splitter().widget(0), frame->FoldersPane());
    EXPECT_EQ(frame->Splitter().widget(1), frame->FilesPane());
    EXPECT_EQ(frame->Splitter().sizes().at(0), CMainFrame::kTreePaneWidth);
    EXPECT_EQ(
        ToolbarIds(*frame),
        (std::vector<int>{ID_INSTALL_FILE, 0, ID_FOLDER_NEW, ID_FOLDER_RENAME, ID_FOLDER_DELETE, 0,
                          ID_MOVE_TO_RAM, ID_MOVE_TO_CARD, ID_FILE_DELETE}));
}

TEST_F(CMainFrameTest, WithoutCardTheCardItemsAreGreyedAndTheMoveButtonsHidden) {
    SetUpAlice(kCardKindNone, kCardKindNone);
    auto frame = Create();
    ASSERT_NE(frame, nullptr);
    ExpectNoCards(*frame);
    // The first figure is the free memory: 8192 + 512 = 8704 KB, and 8704 / 1024 = 8.5.
    EXPECT_EQ(frame->StatusBar().PaneText(ID_PANE_RAM), "Ram: 8.5/16.0 M");
}

TEST_F(CMainFrameTest, WithoutASettingsRecordThereIsNoCard) {
    // A user whose HotSync never got as far as the memory figures: no ovdskc.dat.
    m_fixture.AddUser("Alice", 11, true);
    // The user is known and current, but no cards were written for her. The frame must still open,
    // and look as it does for a record that says there are no cards.
    m_fixture.StoreCurrentUser("Alice", 11);
    auto frame = Create();
    ASSERT_NE(frame, nullptr);
    ExpectNoCards(*frame);
}

TEST_F(CMainFrameTest, OneCardNamesItsItemsPaneAndDropDown) {
    SetUpAlice(kCardKindSd, kCardKindNone);
    auto frame = Create();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->CommandText(ID_VIEW_CARD1), "SD Card");
    EXPECT_EQ(frame->CommandText(ID_VIEW_CARD2), "No Card");
    EXPECT_TRUE(frame->IsCommandEnabled(ID_VIEW_CARD1));
    EXPECT_FALSE(frame->IsCommandEnabled(ID_VIEW_CARD2));
    EXPECT_TRUE(ToolbarButtonVisible(*frame, ID_MOVE_TO_CARD));
    // Only a card that is present gets an item in the drop-down, and the menu's id changes with
    // the number of cards.
    EXPECT_EQ(MoveMenuTexts(*frame), QStringList{"SD Card"});
    EXPECT_EQ(frame->MoveToCardMenuId(), IDR_MOVE_TO_CARD_ONE);
    EXPECT_EQ(frame->StatusBar().PaneIds(),
              (std::vector<int>{ID_PANE_USER, ID_PANE_RAM, ID_PANE_CARD1}));
    EXPECT_EQ(frame->StatusBar().PaneText(ID_PANE_CARD1), "SD Card: 1.0/64.0 M");
    EXPECT_EQ(frame->StatusBar().PaneText(ID_PANE_USER), "Current User: Alice");
    // The width follows the text: "Current User: Alice" has 14 + 5 = 19 characters, at 6 for each.
    EXPECT_EQ(frame->StatusBar().PaneWidth(ID_PANE_USER), 19 * 6);
}

TEST_F(CMainFrameTest, TwoCardsGiveTheLongDropDownAndFivePanes) {
    SetUpAlice(kCardKindMemoryStick, kCardKindCompactFlash);
    auto frame = Create();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->CommandText(ID_VIEW_CARD2), "CompactFlash");
    EXPECT_TRUE(frame->IsCommandEnabled(ID_VIEW_CARD2));
    EXPECT_EQ(MoveMenuTexts(*frame), (QStringList{"Memory Stick", "CompactFlash"}));
    EXPECT_EQ(frame->MoveToCardMenuId(), IDR_MOVE_TO_CARD_TWO);
    EXPECT_EQ(frame->StatusBar().PaneIds(),
              (std::vector<int>{ID_PANE_USER, ID_PANE_RAM, ID_PANE_CARD1, ID_PANE_CARD2}));
    // As in the RAM pane, the free space comes first: 2048 KB / 1024 = 2.0.
    EXPECT_EQ(frame->StatusBar().PaneText(ID_PANE_CARD2), "CompactFlash: 2.0/128.0 M");
}

TEST_F(CMainFrameTest, MenuMarksAreTheLiveStateAndSurviveARestart) {
    SetUpAlice(kCardKindSd, kCardKindNone);
    {
        auto frame = Create();
        ASSERT_NE(frame, nullptr);
        EXPECT_TRUE(frame->IsCommandChecked(ID_VIEW_BOTH)) << "a new user's selector is -1";
        EXPECT_TRUE(frame->IsCommandChecked(ID_VIEW_LARGE_ICONS));
        EXPECT_FALSE(frame->IsCommandChecked(ID_SHOW_HIDDEN));
        // Each command changes a different setting. The checks below follow it from the menu mark
        // to the frame's own state and on to the panes, so a mark that moved without the state
        // behind it would be noticed.
        frame->RunCommand(ID_VIEW_CARD1);
        frame->RunCommand(ID_VIEW_DETAILS);
        frame->RunCommand(ID_SHOW_HIDDEN);
        EXPECT_TRUE(frame->IsCommandChecked(ID_VIEW_CARD1));
        EXPECT_FALSE(frame->IsCommandChecked(ID_VIEW_BOTH));
        EXPECT_EQ(frame->StorageSelector(), 1);
        EXPECT_TRUE(frame->ShowHidden());
        // The tree carries the storage and hidden settings in its own filter, so the frame has to
        // pass both on to it.
        EXPECT_EQ(frame->FoldersPane()->CurrentFilter().m_nStorage, 1);
        EXPECT_EQ(frame->FoldersPane()->CurrentFilter().m_bShowHidden, 1);
        EXPECT_EQ(frame->FilesPane()->ViewMode(), CFilesView::kDetails);
        // Closing saves the view state, and the end of the block destroys the frame. The second
        // frame can then know the settings only from disk.
        frame->close();
    }
    COVDeskConfig saved(m_fixture.DataFolder("Alice"));
    // The record holds plain numbers: 1 is card 1 as the storage selector, the details view as the
    // mode and "on" for hidden files.
    EXPECT_EQ(saved.m_nStorageFilter, 1);
    EXPECT_EQ(saved.m_nViewMode, 1);
    EXPECT_EQ(saved.m_nShowHidden, 1);

    auto again = Create();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->IsCommandChecked(ID_VIEW_CARD1));
    EXPECT_TRUE(again->IsCommandChecked(ID_VIEW_DETAILS));
    EXPECT_TRUE(again->IsCommandChecked(ID_SHOW_HIDDEN));
    EXPECT_EQ(again->FilesPane()->ViewMode(), CFilesView::kDetails);
}

TEST_F(CMainFrameTest, TreeSelectionIsSavedOnClose) {
    SetUpAlice(kCardKindNone, kCardKindNone);
    const std::uint32_t folderId = m_fixture.AddFolder("Alice", "Games");
    {
        auto frame = Create();
        ASSERT_NE(frame, nullptr);
        frame->FoldersPane()->SelectFolderById(folderId);
        frame->close();
    }
    COVDeskConfig saved(m_fixture.DataFolder("Alice"));
    // The node is saved as a kind and an id. The built-in nodes seen in these tests have id 0, so
    // the kind is enough for them, while a user folder is found again by its id.
    EXPECT_EQ(saved.m_nSelectedNodeKind, kNodeUserFolder);
    EXPECT_EQ(saved.m_dwSelectedNodeId, folderId);
    auto again = Create();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->FoldersPane()->GetSelectedNode(), (CTreeNodeData{kNodeUserFolder, folderId}));
}

// F6 and Shift+F6 move the focus to the other pane, and commands follow it there.
TEST_F(CMainFrameTest, F6MovesTheFocusAndTheCommandsToTheOtherPane) {
    SetUpAlice(kCardKindSd, kCardKindNone);
    m_fixture.WriteCatalog("Alice", 3);
    auto frame = Create();
    ASSERT_NE(frame, nullptr);
    ShowActive(*frame);
    // Starting in the tree, each round goes to the list and back, so the second modifier begins
    // where the first did. With two panes, forwards and backwards lead to the same place.
    frame->FoldersPane()->setFocus();
    ASSERT_EQ(frame->ActivePane(), EPane::Tree);
    for (const auto modifier : {Qt::NoModifier, Qt::ShiftModifier}) {
        QTest::keyClick(frame.get(), Qt::Key_F6, modifier);
        EXPECT_EQ(frame->ActivePane(), EPane::List);
        EXPECT_TRUE(frame->FilesPane()->isAncestorOf(QApplication::focusWidget()));
        QTest::keyClick(frame.get(), Qt::Key_F6, modifier);
        EXPECT_EQ(frame->ActivePane(), EPane::Tree);
        // isAncestorOf() is false for the widget itself, so the tree needs the second test for
        // when it holds the focus directly and not through a child.
        EXPECT_TRUE(frame->FoldersPane()->isAncestorOf(QApplication::focusWidget()) ||
                    QApplication::focusWidget() == frame->FoldersPane());
    }
}

// The menus show their keys, and Ctrl+Q ends the program as Exit does.
TEST_F(CMainFrameTest, MenuItemsShowTheirKeysAndCtrlQExits) {
    SetUpAlice(kCardKindNone, kCardKindNone);
    auto frame = Create();
    ASSERT_NE(frame, nullptr);
    // More than one action can carry the same command id, such as a menu item and a toolbar
    // button, so those without a key are passed over. An id with no key at all gives an empty
    // string. The portable form keeps the expected texts the same on every platform.
    const auto keysOf = [&](int id) {
        for (QAction* action : frame->findChildren<QAction*>()) {
            if (action->data().toInt() == id && !action->shortcut().isEmpty()) {
                return action->shortcut().toString(QKeySequence::PortableText).toStdString();
            }
        }
        return std::string();
    };
    EXPECT_EQ(keysOf(ID_APP_EXIT), "Ctrl+Q");
    EXPECT_EQ(keysOf(ID_FOLDER_NEW), "Ctrl+Shift+N");
    EXPECT_EQ(keysOf(ID_FOLDER_RENAME), "F2");
    EXPECT_EQ(keysOf(ID_FOLDER_DELETE), "Del");
    EXPECT_EQ(keysOf(ID_VIEW_DETAILS), "Ctrl+4");
    EXPECT_EQ(keysOf(ID_SHOW_HIDDEN), "Ctrl+H");
    // Window shortcuts work only in an active window, so the frame is activated before the keys
    // are sent.
    ShowActive(*frame);
    QTest::keyClick(frame.get(), Qt::Key_4, Qt::ControlModifier);
    EXPECT_EQ(frame->FilesPane()->ViewMode(), CFilesView::kDetails);
    QTest::keyClick(frame.get(), Qt::Key_Q, Qt::ControlModifier);
    // Closing only hides the frame; the unique pointer still owns it, so it can be asked here.
    EXPECT_FALSE(frame->isVisible());
    EXPECT_EQ(COVDeskConfig(m_fixture.DataFolder("Alice")).m_nViewMode, CFilesView::kDetails)
        << "the view state was saved on the way out";
}

TEST_F(CMainFrameTest, EnablingFollowsTheFocusedPaneAndItsSelection) {
    SetUpAlice(kCardKindSd, kCardKindNone);
    const std::uint32_t folderId = m_fixture.AddFolder("Alice", "Work");
    m_fixture.WriteCatalog("Alice", 5);
    auto frame = Create();
    ASSERT_NE(frame, nullptr);
    ShowActive(*frame);
    CFoldersView& tree = *frame->FoldersPane();
    tree.setFocus();
    ASSERT_EQ(frame->ActivePane(), EPane::Tree);
    // With no saved selection the tree starts on Applications, where neither a new folder nor an
    // install is possible.
    EXPECT_EQ(tree.GetSelectedNode()->m_nKind, kNodeApplications);
    EXPECT_FALSE(frame->IsCommandEnabled(ID_FOLDER_NEW));
    EXPECT_FALSE(frame->IsCommandEnabled(ID_MOVE_TO_RAM));
    // Install File is in the File menu too, first, for the folder the tree selects.
    const QAction* install = frame->menuBar()->actions().front()->menu()->actions().front();
    EXPECT_EQ(install->text(), "Install File...");
    EXPECT_FALSE(install->isEnabled());
    // The device node can take a new folder but cannot be renamed itself, so New and Rename differ
    // here.
    tree.SelectNodeOfKind(kNodeDevice);
    EXPECT_TRUE(frame->IsCommandEnabled(ID_FOLDER_NEW));
    EXPECT_FALSE(frame->IsCommandEnabled(ID_FOLDER_RENAME));
    tree.SelectFolderById(folderId);
    EXPECT_TRUE(install->isEnabled());
    EXPECT_TRUE(frame->IsCommandEnabled(ID_FOLDER_RENAME));
    // A selected user folder is enough to enable a move, whereas Delete File waits for a row in
    // the list.
    EXPECT_TRUE(frame->IsCommandEnabled(ID_MOVE_TO_CARD));
    EXPECT_FALSE(frame->IsCommandEnabled(ID_FILE_DELETE));

    tree.SelectNodeOfKind(kNodeApplications);
    ASSERT_EQ(frame->FilesPane()->RowCount(), 5);
    // The focus moves to the list while no row is selected there. Folder commands go off with the
    // tree's focus, and file commands stay off until the selection below.
    frame->FilesPane()->CurrentItemView()->setFocus();
    ASSERT_EQ(frame->ActivePane(), EPane::List);
    EXPECT_FALSE(frame->IsCommandEnabled(ID_FOLDER_RENAME));
    EXPECT_FALSE(frame->IsCommandEnabled(ID_FILE_DELETE));
    QAbstractItemView* list = frame->FilesPane()->CurrentItemView();
    // The Rows flag extends the selection from this one cell to the whole row.
    list->selectionModel()->select(list->model()->index(2, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_TRUE(frame->IsCommandEnabled(ID_FILE_DELETE));
    EXPECT_TRUE(frame->IsCommandEnabled(ID_MOVE_TO_RAM));
    EXPECT_TRUE(frame->IsCommandEnabled(ID_FILE_PROPERTIES));
}

// The frame connects the panes: the tree's selection fills the list, the list's folder rows and
// Backspace move the tree's selection, and either pane's selection sets the toolbar's enabling.
TEST_F(CMainFrameTest, ThePanesReachEachOtherThroughTheFrame) {
    SetUpAlice(kCardKindSd, kCardKindNone);
    const std::uint32_t work = m_fixture.AddFolder("Alice", "Work");
    auto frame = Create();
    ASSERT_NE(frame, nullptr);
    ShowActive(*frame);
    CFoldersView& tree = *frame->FoldersPane();
    CFilesView& files = *frame->FilesPane();
    tree.SelectNodeOfKind(kNodeDevice);
    EXPECT_EQ(files.Filter().m_nKind, kNodeDevice);
    ASSERT_EQ(files.RowCount(), 1); // the Work folder
    QAbstractItemView* list = files.CurrentItemView();
    // The toolbar's enabling follows the focused pane, so the list needs the focus before its
    // selection can count.
    list->setFocus();
    QAction* deleteFile = ToolbarAction(*frame, ID_FILE_DELETE);
    ASSERT_NE(deleteFile, nullptr);
    EXPECT_FALSE(deleteFile->isEnabled());
    // Making the row current also selects it, which enables Delete, and Return below acts on the
    // current row.
    list->setCurrentIndex(files.Model()->index(0, 0));
    EXPECT_TRUE(deleteFile->isEnabled());

    // Opening the folder row goes the long way round: the list asks for the folder, the tree
    // selects it, and the tree's new selection sets the list's filter.
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(tree.GetSelectedNode(), (CTreeNodeData{kNodeUserFolder, work}));
    EXPECT_EQ(files.Filter().m_nKind, kNodeUserFolder);
    EXPECT_EQ(files.Filter().m_dwFolderId, work);
    EXPECT_FALSE(deleteFile->isEnabled()) << "the new rows are not selected";
    // Backspace goes to the parent. Work lies directly under the device node, so the tree ends on
    // that node with id 0.
    QTest::keyClick(files.CurrentItemView(), Qt::Key_Backspace);
    EXPECT_EQ(tree.GetSelectedNode(), (CTreeNodeData{kNodeDevice, 0}));
    EXPECT_EQ(files.Filter().m_nKind, kNodeDevice);
}

TEST_F(CMainFrameTest, SameSortTwiceReversesTheList) {
    SetUpAlice(kCardKindNone, kCardKindNone);
    m_fixture.WriteCatalog("Alice", 3);
    auto frame = Create();
    ASSERT_NE(frame, nullptr);
    QAbstractItemModel* model = frame->FilesPane()->Model();
    // Reads the first row anew at each call, so it sees the order after the latest sort.
    auto firstName = [&] { return model->index(0, 0).data().toString(); };
    frame->RunCommand(ID_SORT_BY_NAME);
    const QString once = firstName();
    frame->RunCommand(ID_SORT_BY_NAME);
    EXPECT_NE(firstName(), once);
    // Either direction may come first, so both ends of the three names are accepted. App00001 on
    // top would mean that the list was not sorted by name.
    EXPECT_TRUE(once == "App00000" || once == "App00002") << once.toStdString();
}

TEST_F(CMainFrameTest, ChangeUserToAnUnsynchronisedUserComesBack) {
    SetUpAlice(kCardKindSd, kCardKindNone);
    m_fixture.AddFolder("Alice", "Mine");
    m_fixture.AddUser("Bob", 12, false);
    auto frame = Create();
    ASSERT_NE(frame, nullptr);
    m_chooser.m_picks = {"Bob"};
    frame->RunCommand(ID_CHANGE_USER);
    EXPECT_EQ(m_fixture.Boxes().Texts(), std::vector<std::string>{MustRunHotSyncMessage("Bob")});
    // A refused change must leave nothing half done: the frame's user, the session's folder, the
    // stored user, the status bar, the card items and the tree are each checked to be Alice's
    // still.
    EXPECT_EQ(frame->CurrentUser(), (CHotSyncUser{"Alice", 11}));
    EXPECT_EQ(frame->Session().DataFolder(), m_fixture.DataFolder("Alice"));
    CHotSyncUser stored;
    ASSERT_TRUE(m_users.CurrentUser().GetCurrentUser(stored));
    EXPECT_EQ(stored, (CHotSyncUser{"Alice", 11}));
    EXPECT_EQ(frame->StatusBar().PaneText(ID_PANE_USER), "Current User: Alice");
    EXPECT_EQ(frame->CommandText(ID_VIEW_CARD1), "SD Card");
    EXPECT_NE(frame->FoldersPane()->FindNodeItem(kNodeDevice), nullptr);
    EXPECT_EQ(frame->FoldersPane()->FindNodeItem(kNodeDevice)->child(0)->text(0), "Mine");
}

TEST_F(CMainFrameTest, ChangeUserShowsTheOtherUsersData) {
    SetUpAlice(kCardKindSd, kCardKindNone);
    const std::uint32_t aliceFolder = m_fixture.AddFolder("Alice", "Mine");
    m_fixture.AddUser("Bob", 12, true);
    m_fixture.WriteCards("Bob", kCardKindNone, kCardKindNone);
    m_fixture.WriteCatalog("Bob", 4);
    {
        // The record written by WriteCards() is loaded, given one new field and saved again, so
        // Bob's cards stay as they were. This must happen before the frame opens his data.
        COVDeskConfig bob(m_fixture.DataFolder("Bob"));
        bob.m_nSelectedNodeKind = kNodeOtherFiles;
        ASSERT_TRUE(bob.Save());
    }
    auto frame = Create();
    ASSERT_NE(frame, nullptr);
    // This selection exists only in the frame so far. Changing the user has to save it to Alice's
    // record before Bob's data takes over, which the last check confirms.
    frame->FoldersPane()->SelectFolderById(aliceFolder);
    m_chooser.m_picks = {"Bob"};
    frame->RunCommand(ID_CHANGE_USER);
    EXPECT_TRUE(m_fixture.Boxes().Texts().empty());
    EXPECT_EQ(frame->CurrentUser(), (CHotSyncUser{"Bob", 12}));
    EXPECT_EQ(frame->Session().DataFolder(), m_fixture.DataFolder("Bob"));
    EXPECT_EQ(frame->StatusBar().PaneIds(), (std::vector<int>{ID_PANE_USER, ID_PANE_RAM}));
    EXPECT_EQ(frame->CommandText(ID_VIEW_CARD1), "No Card");
    EXPECT_FALSE(ToolbarButtonVisible(*frame, ID_MOVE_TO_CARD));
    EXPECT_EQ(frame->FoldersPane()->GetSelectedNode(), (CTreeNodeData{kNodeOtherFiles, 0}));
    // Bob's own catalog has four files, so this count shows that the catalog was changed along
    // with the settings.
    frame->FoldersPane()->SelectNodeOfKind(kNodeApplications);
    EXPECT_EQ(frame->FilesPane()->RowCount(), 4);
    COVDeskConfig alice(m_fixture.DataFolder("Alice"));
    EXPECT_EQ(alice.m_dwSelectedNodeId, aliceFolder) << "Alice keeps her own selection";
}

TEST_F(CMainFrameTest, TheUserDataFolderIsTheOneOfTheUserSettledOn) {
    SetUpAlice(kCardKindNone, kCardKindNone);
    m_fixture.AddUser("Bob", 12, true);
    auto frame = Create();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->Session().DataFolder(), m_fixture.DataFolder("Alice"));
    m_fixture.StoreCurrentUser("Bob", 12); // not through the frame's Change User
    // The session keeps the folder it was opened with and does not look up the stored user again.
    // Otherwise changes made while Alice is shown could land in Bob's files.
    EXPECT_EQ(frame->Session().DataFolder(), m_fixture.DataFolder("Alice"));
}

TEST_F(CMainFrameTest, StartUpWithoutUsersEndsAfterTheEmptyDialog) {
    EXPECT_EQ(Create(), nullptr);
    // The chooser is still asked once, with an empty list, before the message appears and the
    // start ends without a frame.
    ASSERT_EQ(m_chooser.m_offers.size(), 1u);
    EXPECT_TRUE(m_chooser.m_offers[0].empty());
    EXPECT_EQ(m_fixture.Boxes().Texts(), std::vector<std::string>{kMsgFailedValidateUser});
}

TEST_F(CMainFrameTest, StartUpWithOneUserTakesItWithoutAsking) {
    m_fixture.AddUser("Zed", 2, true);
    // No current user is stored here, so the frame has to settle on one; a single user leaves
    // nothing to choose, and the chooser records no offer.
    auto frame = Create();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->CurrentUser(), (CHotSyncUser{"Zed", 2}));
    EXPECT_TRUE(m_chooser.m_offers.empty());
    EXPECT_EQ(frame->StatusBar().PaneText(ID_PANE_USER), "Current User: Zed");
}

TEST_F(CMainFrameTest, StartUpWithTwoUsersAsksAndOpensThePick) {
    m_fixture.AddUser("Zed", 2, true);
    m_fixture.AddUser("Amy", 3, true);
    m_fixture.WriteCatalog("Amy", 2);
    m_chooser.m_picks = {"Amy"};
    auto frame = Create();
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(m_chooser.m_offers.size(), 1u);
    // Both users must be offered. The row count below then shows that it is Amy's catalog that was
    // opened.
    EXPECT_EQ(m_chooser.m_offers[0].size(), 2u);
    EXPECT_EQ(frame->CurrentUser(), (CHotSyncUser{"Amy", 3}));
    EXPECT_EQ(frame->FilesPane()->RowCount(), 2);
}

TEST_F(CMainFrameTest, MovesFromTheToolbarAndItsDropDownGoToTheFocusedPane) {
    SetUpAlice(kCardKindSd, kCardKindSd);
    const std::uint32_t folderId = m_fixture.AddFolder("Alice", "Work");
    m_fixture.WriteCatalog("Alice", 3); // 1000, 1001 and 1002 bytes, unfiled, in RAM
    auto frame = Create();
    ASSERT_NE(frame, nullptr);
    ShowActive(*frame);
    // Both cards are of the same kind, so their names cannot tell them apart. The text of card 1's
    // pane is kept to show that the move did not touch that card.
    const QString card1Before = frame->StatusBar().PaneText(ID_PANE_CARD1);
    frame->FoldersPane()->SelectNodeOfKind(kNodeApplications);
    QAbstractItemView* list = frame->FilesPane()->CurrentItemView();
    list->setFocus();
    ASSERT_EQ(frame->ActivePane(), EPane::List);
    for (int row : {0, 1}) {
        // Select without a clear adds to the selection, so both rows are selected after the loop.
        list->selectionModel()->select(list->model()->index(row, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // "Card 2" of the drop-down: the selected files go to card 2, 2001 bytes being 1 KB.
    frame->MoveToCardMenu().actions().at(1)->trigger();
    std::vector<std::uint16_t> storages;
    for (const CFileEntry* entry = FileCatalog()->GetFirst(); entry != nullptr;
         entry = FileCatalog()->GetNext()) {
        storages.push_back(entry->m_wStorage);
    }
    // Storage 0 is RAM and 2 is the second card. The third file was not selected and stays where
    // it was.
    EXPECT_EQ(storages, (std::vector<std::uint16_t>{2, 2, 0}));
    EXPECT_EQ(frame->StatusBar().PaneText(ID_PANE_CARD1), card1Before);
    const COVDeskConfig saved(m_fixture.DataFolder("Alice"));
    // The sizes are added before they are turned into whole KB: (1000 + 1001) / 1024 = 1, so card
    // 2 goes from 2048 to 2047 and RAM gains 1. Taken file by file, each would round down to 0 and
    // no figure would change.
    EXPECT_EQ(saved.m_dwCard2Free, 2047u);
    EXPECT_EQ(saved.m_dwRamFree, 8192u + 512u + 1u);

    // The tree's Move To RAM moves a folder's files; Work holds none.
    frame->FoldersPane()->setFocus();
    frame->FoldersPane()->SelectFolderById(folderId);
    ASSERT_EQ(frame->ActivePane(), EPane::Tree);
    ASSERT_TRUE(frame->IsCommandEnabled(ID_MOVE_TO_RAM));
    // A move that finds no files to move must pass without a message box.
    frame->RunCommand(ID_MOVE_TO_RAM);
    EXPECT_TRUE(m_fixture.Boxes().Texts().empty());
}

// Edit > Undo and Ctrl+Z take back the last queued batch; Cancel Pending Change, offered in the
// list's menu for a file with a pending change, takes back that file's. Each time files.dat and
// the free figures are what they were.
TEST_F(CMainFrameTest, UndoAndCancelPendingChangeTakeBackQueuedChanges) {
    SetUpAlice(kCardKindSd, kCardKindNone);
    m_fixture.WriteCatalog("Alice", 3);
    const std::string data = m_fixture.DataFolder("Alice");
    // The raw bytes are kept, so taking a change back has to restore the whole file exactly and
    // not just each file's storage.
    const std::vector<std::uint8_t> filesDat = ReadBytes(data + "files.dat");
    const std::uint32_t ramFree = COVDeskConfig(data).m_dwRamFree;
    auto frame = Create();
    ASSERT_NE(frame, nullptr);
    ShowActive(*frame);
    CFilesView& files = *frame->FilesPane();
    frame->FoldersPane()->SelectNodeOfKind(kNodeApplications);
    QAbstractItemView* list = files.CurrentItemView();
    list->setFocus();
    // Replaces the selection: it is cleared first, then the rows are added one by one, so the next
    // command acts on exactly the rows given.
    const auto select = [&](std::vector<int> rows) {
        list->selectionModel()->clearSelection();
        for (int row : rows) {
            list->selectionModel()->select(list->model()->index(row, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    };
    EXPECT_FALSE(frame->IsCommandEnabled(ID_EDIT_UNDO));
    EXPECT_EQ(frame->CommandText(ID_EDIT_UNDO), "&Undo");

    select({0, 1});
    frame->RunCommand(ID_MOVE_TO_CARD);
    // A queued move is written to files.dat at once, which is why undoing it has to write the file
    // again.
    EXPECT_NE(ReadBytes(data + "files.dat"), filesDat);
    EXPECT_TRUE(frame->IsCommandEnabled(ID_EDIT_UNDO));
    // The item's text names the batch it would take back, including the card's name, and is plain
    // "&Undo" when there is none.
    EXPECT_EQ(frame->CommandText(ID_EDIT_UNDO), "&Undo Move To SD Card");
    QTest::keyClick(list, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(ReadBytes(data + "files.dat"), filesDat);
    EXPECT_EQ(COVDeskConfig(data).m_dwRamFree, ramFree);
    // There was only one batch, so after taking it back there is nothing left to undo.
    EXPECT_FALSE(frame->IsCommandEnabled(ID_EDIT_UNDO));

    select({1});
    frame->RunCommand(ID_MOVE_TO_CARD);
    select({2});
    // value_or(true) turns a missing state into a failure: the view itself must know the command
    // and report it as disabled.
    EXPECT_FALSE(files.CommandState(ID_CANCEL_PENDING_CHANGE).value_or(true));
    select({0, 2});
    const auto offersCancel = [&] {
        const std::vector<CMenuItem> items = files.ContextMenuItems();
        return std::any_of(items.begin(), items.end(), [](const CMenuItem& item) {
            return item.m_strText == "Cancel Pending Change";
        });
    };
    // Rows 0 and 2 have no pending change, since the first batch was undone and the second moved
    // only row 1. The menu must therefore leave the item out.
    EXPECT_FALSE(offersCancel());
    select({1});
    EXPECT_TRUE(offersCancel());
    ASSERT_TRUE(frame->IsCommandEnabled(ID_CANCEL_PENDING_CHANGE));
    frame->RunCommand(ID_CANCEL_PENDING_CHANGE);
    EXPECT_EQ(ReadBytes(data + "files.dat"), filesDat);
    EXPECT_EQ(COVDeskConfig(data).m_dwRamFree, ramFree);
    // The cancelled change was all that the last batch held, so that batch may no longer be
    // offered for undo.
    EXPECT_FALSE(frame->IsCommandEnabled(ID_EDIT_UNDO));
    EXPECT_TRUE(m_fixture.Boxes().Texts().empty());
}

// A file deleted for the next HotSync stays listed, greyed; its row offers Cancel Pending
// Change (in its menu and the Edit menu) and nothing that acts on a file there.
TEST_F(CMainFrameTest, ADeletedFilesRowOffersOnlyCancelPendingChange) {
    SetUpAlice(kCardKindSd, kCardKindNone);
    m_fixture.WriteCatalog("Alice", 3);
    const std::string data = m_fixture.DataFolder("Alice");
    const std::vector<std::uint8_t> filesDat = ReadBytes(data + "files.dat");
    auto frame = Create();
    ASSERT_NE(frame, nullptr);
    ShowActive(*frame);
    CFilesView& files = *frame->FilesPane();
    frame->FoldersPane()->SelectNodeOfKind(kNodeApplications);
    // Set before the delete command runs, so that the view asks this object and not the user. The
    // view takes ownership of it.
    files.SetDeleteConfirmer(std::make_unique<CFixedDeleteAnswer>(EDeleteChoice::DeleteFile));
    QAbstractItemView* list = files.CurrentItemView();
    list->setFocus();
    const auto select = [&](int row) {
        list->selectionModel()->select(list->model()->index(row, 0),
                                       QItemSelectionModel::ClearAndSelect |
                                           QItemSelectionModel::Rows);
    };
    select(0);
    // The row is about to move, so the file is remembered by its name.
    const QString deleted = list->model()->index(0, 0).data().toString();
    frame->RunCommand(ID_FILE_DELETE);
    // Deleting only marks the file until the next HotSync: there are still three rows, and the
    // file has gone from row 0 to row 2, behind the two that remain.
    ASSERT_EQ(files.RowCount(), 3);
    ASSERT_EQ(list->model()->index(2, 0).data().toString(), deleted) << "listed after the files";

    select(2);
    // Gathers whatever the menu leaves enabled, so any further item that could act on the deleted
    // file would show up in the comparison.
    std::vector<std::string> enabled;
    for (const CMenuItem& item : files.ContextMenuItems()) {
        if (!item.IsSeparator() && item.m_bEnabled) {
            enabled.push_back(item.m_strText);
        }
    }
    EXPECT_EQ(enabled, std::vector<std::string>{"Cancel Pending Change"});
    // The same commands are asked of the frame, because the toolbar and the menu bar could reach
    // them without the row's own menu.
    for (const int id : {ID_MOVE_TO_RAM, ID_MOVE_TO_CARD, ID_FILE_DELETE}) {
        EXPECT_FALSE(frame->IsCommandEnabled(id)) << id;
    }
    ASSERT_TRUE(frame->IsCommandEnabled(ID_CANCEL_PENDING_CHANGE));
    frame->RunCommand(ID_CANCEL_PENDING_CHANGE);
    // Cancelling the deletion restores files.dat byte for byte, so no trace of the delete is left
    // for the next HotSync.
    EXPECT_EQ(ReadBytes(data + "files.dat"), filesDat);
    EXPECT_TRUE(m_fixture.Boxes().Texts().empty());
}
