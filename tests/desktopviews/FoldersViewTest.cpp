// The folder tree pane as a user sees it.
#include <algorithm>
#include <string>
#include <vector>

#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QTreeWidgetItem>
#include <QTreeWidgetItemIterator>
#include <QUrl>

#include <gtest/gtest.h>

#include "catalog/CFileCatalog.h"
#include "catalog/CFolderTree.h"
#include "desktop/views/CDragPayload.h"
#include "desktop/views/CFilesView.h"
#include "desktop/views/CFoldersView.h"
#include "desktop/views/CommandIds.h"
#include "tests/desktopviews/ViewsFixture.h"

namespace {

using Names = std::vector<std::string>;

Names ChildLabels(const QTreeWidgetItem* item) {
    Names labels;
    for (int i = 0; i < item->childCount(); ++i) {
        labels.push_back(item->child(i)->text(0).toStdString());
    }
    return labels;
}

class FoldersViewTest : public CViewsFixture {
protected:
    QTreeWidgetItem* Device() const { return m_folders->topLevelItem(0); }
    QTreeWidgetItem* Folder(std::uint32_t id) const { return m_folders->FindFolderItem(id); }
    void Drop(QTreeWidgetItem* item, const QMimeData& data) {
        m_folders->DropAt(m_folders->visualItemRect(item).center(), data);
    }
    Qt::DropAction FeedbackOver(QTreeWidgetItem* item, const QMimeData& data) {
        return m_folders->DragEffectAt(m_folders->visualItemRect(item).center(), data);
    }
    static std::unique_ptr<QMimeData> FolderPayload(std::uint32_t id) {
        auto data = std::make_unique<QMimeData>();
        data->setData(CDragPayload::kFolderMimeType,
                      QByteArray::fromStdString(CDragPayload::EncodeFolder(id)));
        return data;
    }
};

TEST_F(FoldersViewTest, ExpandAllAndCollapseAllReachEveryNode) {
    MakeViews();
    std::vector<QTreeWidgetItem*> withChildren;
    for (QTreeWidgetItemIterator it(m_folders); *it != nullptr; ++it) {
        if ((*it)->childCount() > 0) {
            withChildren.push_back(*it);
        }
    }
    ASSERT_GE(withChildren.size(), 3u); // Device, Filters and the Work folder
    const auto allExpanded = [&](bool expanded) {
        return std::all_of(withChildren.begin(), withChildren.end(),
                           [&](QTreeWidgetItem* item) { return item->isExpanded() == expanded; });
    };
    EXPECT_TRUE(m_folders->RunCommand(ID_FOLDER_COLLAPSE_ALL));
    EXPECT_TRUE(allExpanded(false));
    EXPECT_TRUE(m_folders->RunCommand(ID_FOLDER_EXPAND_ALL));
    EXPECT_TRUE(allExpanded(true));
}

// A selection that a collapse hides moves up to the collapsed node that is still in sight, so
// the list and the commands never follow a node the user cannot see.
TEST_F(FoldersViewTest, CollapsingHidesNoSelection) {
    MakeViews();
    m_folders->SelectFolderById(m_reports);
    EXPECT_TRUE(m_folders->RunCommand(ID_FOLDER_COLLAPSE_ALL));
    EXPECT_EQ(m_folders->GetSelectedNode(), (CTreeNodeData{kNodeDevice, 0}));
    EXPECT_EQ(m_files->Filter().m_nKind, kNodeDevice);
    EXPECT_EQ(m_folders->CommandState(ID_FOLDER_RENAME), false);

    m_folders->RunCommand(ID_FOLDER_EXPAND_ALL);
    m_folders->SelectNodeOfKind(kNodeMemos);
    m_folders->RunCommand(ID_FOLDER_COLLAPSE_ALL);
    EXPECT_EQ(m_folders->GetSelectedNode(), (CTreeNodeData{kNodeFilters, 0}));

    m_folders->RunCommand(ID_FOLDER_EXPAND_ALL);
    m_folders->SelectFolderById(m_reports);
    Folder(m_work)->setExpanded(false); // the user closes Work
    EXPECT_EQ(m_folders->GetSelectedNode(), (CTreeNodeData{kNodeUserFolder, m_work}));
    EXPECT_EQ(m_files->Filter().m_dwFolderId, m_work);
    m_folders->SelectFolderById(m_games);
    Folder(m_work)->setExpanded(true);
    Folder(m_work)->setExpanded(false); // a collapse elsewhere leaves the selection alone
    EXPECT_EQ(m_folders->GetSelectedNode(), (CTreeNodeData{kNodeUserFolder, m_games}));
}

TEST_F(FoldersViewTest, TreeShowsDeviceFoldersAndFilters) {
    MakeViews();
    ASSERT_EQ(m_folders->topLevelItemCount(), 2);
    EXPECT_EQ(Device()->text(0), "Device");
    EXPECT_EQ(ChildLabels(Device()), (Names{"Games", "Work"}));
    EXPECT_EQ(ChildLabels(Folder(m_work)), (Names{"Archive", "Reports"}));
    EXPECT_TRUE(Folder(m_work)->isExpanded());
    QTreeWidgetItem* filters = m_folders->topLevelItem(1);
    EXPECT_EQ(filters->text(0), "Filters");
    EXPECT_EQ(ChildLabels(filters),
              (Names{"Applications", "Documents", "Memos", "Spreadsheets", "Databases", "Palm.Net",
                     "Outlines", "Other Files", "Unassigned"}));
    EXPECT_EQ(CFoldersView::NodeData(filters->child(8)), (CTreeNodeData{kNodeUnassigned, 0}));
    EXPECT_EQ(m_folders->GetSelectedNode(), (CTreeNodeData{kNodeApplications, 0}));
    // Folders open while selected; the other nodes look the same either way.
    const auto changesWhenSelected = [](const QTreeWidgetItem* item) {
        const QIcon icon = item->icon(0);
        return icon.pixmap(16, QIcon::Normal).toImage() !=
               icon.pixmap(16, QIcon::Selected).toImage();
    };
    EXPECT_TRUE(changesWhenSelected(Folder(m_games)));
    EXPECT_FALSE(changesWhenSelected(Device()));
    EXPECT_FALSE(changesWhenSelected(filters->child(0)));
}

TEST_F(FoldersViewTest, SavedSelectionIsRestoredWhenItStillExists) {
    m_host.m_nSavedKind = kNodeUserFolder;
    m_host.m_dwSavedId = m_reports;
    MakeViews();
    EXPECT_EQ(m_folders->GetSelectedNode(), (CTreeNodeData{kNodeUserFolder, m_reports}));
    EXPECT_EQ(m_files->Filter().m_dwFolderId, m_reports);

    m_host.m_dwSavedId = 9999;
    ASSERT_TRUE(m_folders->ReloadTree());
    EXPECT_EQ(m_folders->GetSelectedNode(), (CTreeNodeData{kNodeApplications, 0}));
    m_host.m_nSavedKind = kNodeMemos;
    ASSERT_TRUE(m_folders->ReloadTree());
    EXPECT_EQ(m_folders->GetSelectedNode(), (CTreeNodeData{kNodeMemos, 0}));
}

TEST_F(FoldersViewTest, SelectionBuildsTheFilterFromTheMenuMarks) {
    MakeViews();
    m_host.m_nStorage = kStorageCard1;
    m_host.m_bShowHidden = true;
    m_folders->SelectFolderById(m_work);
    const CListFilter& filter = m_files->Filter();
    EXPECT_EQ(filter.m_nKind, kNodeUserFolder);
    EXPECT_EQ(filter.m_dwFolderId, m_work);
    EXPECT_EQ(filter.m_nStorage, kStorageCard1);
    EXPECT_EQ(filter.m_bShowHidden, 1);
    m_host.m_nStorage = -1; // no radio item marked
    m_folders->RefreshList();
    EXPECT_EQ(m_folders->CurrentFilter().m_nStorage, kStorageEverywhere);
}

TEST_F(FoldersViewTest, SelectionsOnlyFindVisibleItems) {
    MakeViews();
    Folder(m_work)->setExpanded(false);
    m_folders->SelectFolderById(m_reports);
    EXPECT_EQ(m_folders->GetSelectedNode(), (CTreeNodeData{kNodeApplications, 0}));
    m_folders->SelectFolderById(m_work);
    m_folders->OpenChildFolder(m_reports); // a child is opened even inside a collapsed folder
    EXPECT_EQ(m_folders->GetSelectedNode(), (CTreeNodeData{kNodeUserFolder, m_reports}));
    m_folders->OpenChildFolder(m_games); // not a child of Reports
    EXPECT_EQ(m_folders->GetSelectedNode(), (CTreeNodeData{kNodeUserFolder, m_reports}));
}

TEST_F(FoldersViewTest, OnlyFoldersCanBeRenamed) {
    MakeViews();
    EXPECT_FALSE(Device()->flags() & Qt::ItemIsEditable);
    EXPECT_FALSE(m_folders->topLevelItem(1)->flags() & Qt::ItemIsEditable);
    EXPECT_FALSE(m_folders->topLevelItem(1)->child(0)->flags() & Qt::ItemIsEditable);
    EXPECT_TRUE(Folder(m_games)->flags() & Qt::ItemIsEditable);
}

TEST_F(FoldersViewTest, RenamedFolderMovesToItsPlaceAfterTheEdit) {
    MakeViews();
    Folder(m_reports)->setText(0, "Accounts"); // the edit control commits the text
    EXPECT_EQ(FolderTree()->FindNode(m_reports)->m_strName, "Accounts");
    EXPECT_EQ(ChildLabels(Folder(m_work)), (Names{"Archive", "Accounts"}));
    QCoreApplication::processEvents();
    EXPECT_EQ(ChildLabels(Folder(m_work)), (Names{"Accounts", "Archive"}));
    EXPECT_EQ(ChildLabels(Device()), (Names{"Games", "Work"})); // one level only
}

TEST_F(FoldersViewTest, RefusedOrEmptyNamesKeepTheOldName) {
    MakeViews();
    Folder(m_reports)->setText(0, ""); // as if Escape had been pressed
    Folder(m_archive)->setText(0, "Reports");
    Folder(m_games)->setText(0, "Tab\there");
    QCoreApplication::processEvents();
    EXPECT_EQ(ChildLabels(Folder(m_work)), (Names{"Archive", "Reports"}));
    EXPECT_EQ(Folder(m_games)->text(0), "Games");
    EXPECT_EQ(FolderTree()->FindNode(m_reports)->m_strName, "Reports");
    EXPECT_EQ(FolderTree()->FindNode(m_archive)->m_strName, "Archive");
    EXPECT_EQ(FolderTree()->FindNode(m_games)->m_dwState, 1u) << "not renamed";
    ASSERT_EQ(m_messages->Texts().size(), 2u) << "the empty name is no refusal";
    EXPECT_EQ(m_messages->Texts()[0], "There is already a folder named \"Reports\" here.");
}

TEST_F(FoldersViewTest, ResortAfterTheParentWasDeletedDoesNothing) {
    MakeViews();
    Folder(m_reports)->setText(0, "Accounts");
    m_folders->SelectFolderById(m_work);
    m_messages->QueueAnswer(true);
    m_folders->RunCommand(ID_FOLDER_DELETE); // before the deferred re-sort
    QCoreApplication::processEvents();
    EXPECT_EQ(ChildLabels(Device()), (Names{"Games"}));
}

TEST_F(FoldersViewTest, NewFolderUnderDeviceIsTopLevelAndEditedAtOnce) {
    MakeViews();
    m_folders->SelectNodeOfKind(kNodeDevice);
    EXPECT_EQ(m_folders->CommandState(ID_FOLDER_NEW), true);
    EXPECT_EQ(m_folders->CommandState(ID_FOLDER_RENAME), false);
    ASSERT_TRUE(m_folders->RunCommand(ID_FOLDER_NEW));
    EXPECT_EQ(ChildLabels(Device()), (Names{"Games", "New Folder", "Work"}));
    QTreeWidgetItem* added = Device()->child(1);
    const auto node = CFoldersView::NodeData(added);
    ASSERT_TRUE(node);
    const CFolderNode* folder = FolderTree()->FindNode(node->m_dwId);
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(folder->m_strName, "New Folder");
    EXPECT_EQ(folder->m_dwParentId, 0u);
    const auto* editor = m_folders->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), "New Folder");
}

TEST_F(FoldersViewTest, SecondNewFolderGetsANameOfItsOwn) {
    MakeViews();
    m_folders->SelectNodeOfKind(kNodeDevice);
    m_folders->RunCommand(ID_FOLDER_NEW);
    m_folders->setFocus(); // ends the first edit
    m_folders->RunCommand(ID_FOLDER_NEW);
    EXPECT_EQ(ChildLabels(Device()), (Names{"Games", "New Folder", "New Folder 2", "Work"}));
}

// The list shows the selected node's folder rows as the tree has them after every change.
TEST_F(FoldersViewTest, ListFollowsNewAndRenamedFolders) {
    MakeViews();
    const auto listed = [&] {
        Names names;
        for (int row = 0; row < m_files->RowCount(); ++row) {
            names.push_back(m_files->Model()->index(row, 0).data().toString().toStdString());
        }
        return names;
    };
    m_folders->SelectNodeOfKind(kNodeDevice);
    ASSERT_TRUE(m_folders->RunCommand(ID_FOLDER_NEW));
    EXPECT_EQ(listed(), (Names{"Games", "New Folder", "Work"}));
    m_folders->SelectFolderById(m_work);
    ASSERT_TRUE(m_folders->RunCommand(ID_FOLDER_NEW));
    EXPECT_EQ(listed(), (Names{"Archive", "New Folder", "Reports", "alpha", "Mid", "Zeta"}));
    QTreeWidgetItem* added = Folder(m_work)->child(1);
    added->setText(0, "Budget"); // the edit control commits the name
    QCoreApplication::processEvents();
    EXPECT_EQ(listed(), (Names{"Archive", "Budget", "Reports", "alpha", "Mid", "Zeta"}));
    EXPECT_EQ(m_folders->GetSelectedNode(), (CTreeNodeData{kNodeUserFolder, m_work}));
}

TEST_F(FoldersViewTest, NewFolderIsRefusedOnFilterNodes) {
    MakeViews();
    m_folders->SelectNodeOfKind(kNodeMemos);
    EXPECT_EQ(m_folders->CommandState(ID_FOLDER_NEW), false);
    m_folders->RunCommand(ID_FOLDER_NEW);
    EXPECT_EQ(ChildLabels(Device()), (Names{"Games", "Work"}));
}

TEST_F(FoldersViewTest, DeletedFolderTakesItsSubfoldersAndUnfilesTheirFiles) {
    MakeViews();
    m_folders->SelectFolderById(m_work);
    m_messages->QueueAnswer(false);
    m_folders->RunCommand(ID_FOLDER_DELETE);
    EXPECT_EQ(ChildLabels(Device()), (Names{"Games", "Work"}));
    m_messages->QueueAnswer(true);
    m_folders->RunCommand(ID_FOLDER_DELETE);
    EXPECT_EQ(m_messages->Texts(), (std::vector<std::string>(2, "Delete Folder(s)?")));
    EXPECT_EQ(ChildLabels(Device()), (Names{"Games"}));
    EXPECT_EQ(FolderTree()->FindNode(m_reports), nullptr);
    m_folders->SelectNodeOfKind(kNodeUnassigned);
    const QAbstractItemModel* model = m_files->Model();
    Names listed;
    for (int row = 0; row < model->rowCount(); ++row) {
        listed.push_back(model->index(row, 0).data().toString().toStdString());
    }
    EXPECT_EQ(listed, (Names{"alpha", "Loose", "Mid", "Report", "Zeta"}));
}

TEST_F(FoldersViewTest, ContextMenusOnlyForFoldersAndDevice) {
    m_host.m_wCard1 = kCardKindSd;
    m_host.m_wCard2 = kCardKindCompactFlash;
    MakeViews();
    EXPECT_TRUE(m_folders->ContextMenuItems(m_folders->topLevelItem(1)).empty());
    EXPECT_TRUE(m_folders->ContextMenuItems(m_folders->topLevelItem(1)->child(0)).empty());
    const auto device = m_folders->ContextMenuItems(Device());
    ASSERT_EQ(device.size(), 9u);
    EXPECT_TRUE(device[0].m_bEnabled);
    EXPECT_FALSE(device[1].m_bEnabled);
    EXPECT_FALSE(device[4].m_bEnabled); // Install File...
    EXPECT_EQ(device[8].m_strText, "Move To CompactFlash");
    const auto folder = m_folders->ContextMenuItems(Folder(m_work));
    EXPECT_TRUE(folder[4].m_bEnabled);
    EXPECT_TRUE(folder[8].m_bEnabled);
}

TEST_F(FoldersViewTest, RightPressShowsTheMenuWithTheTargetHighlighted) {
    m_host.m_wCard1 = kCardKindSd;
    MakeViews();
    const auto pressOn = [&](QTreeWidgetItem* item, const std::function<void()>& whileOpen = {}) {
        return MenuOnRightPress(m_folders->viewport(), m_folders->visualItemRect(item).center(),
                                whileOpen);
    };
    QTreeWidgetItem* highlighted = nullptr;
    EXPECT_EQ(pressOn(Folder(m_games), [&] { highlighted = m_folders->DropHighlightItem(); }),
              (Names{"New Folder", "Rename", "Delete", "-", "Install File...", "-", "Move To RAM",
                     "Move To SD Card"}));
    EXPECT_EQ(highlighted, Folder(m_games));
    EXPECT_EQ(m_folders->DropHighlightItem(), nullptr);
    EXPECT_EQ(m_folders->GetSelectedNode(), (CTreeNodeData{kNodeApplications, 0}));
    EXPECT_EQ(pressOn(Device(), [&] { highlighted = m_folders->DropHighlightItem(); }).size(), 8u);
    EXPECT_EQ(highlighted, nullptr);
    EXPECT_TRUE(pressOn(m_folders->FindNodeItem(kNodeMemos)).empty());
}

// The Menu key and Shift+F10 open the selected node's menu beside it.
TEST_F(FoldersViewTest, KeysOpenTheMenuOfTheSelectedNode) {
    m_host.m_wCard1 = kCardKindSd;
    MakeViews();
    const Names folderMenu{"New Folder",      "Rename", "Delete",      "-",
                           "Install File...", "-",      "Move To RAM", "Move To SD Card"};
    for (const auto& [key, modifiers] :
         {std::pair{Qt::Key_Menu, Qt::NoModifier}, std::pair{Qt::Key_F10, Qt::ShiftModifier}}) {
        m_folders->SelectFolderById(m_games);
        const QRect games = m_folders->visualItemRect(Folder(m_games));
        const QRect gamesOnScreen(m_folders->viewport()->mapToGlobal(games.topLeft()),
                                  games.size());
        QRect menuPlace;
        EXPECT_EQ(
            MenuOnKey(m_folders, key, modifiers, [&](const QRect& place) { menuPlace = place; }),
            folderMenu);
        EXPECT_TRUE(gamesOnScreen.contains(menuPlace.topLeft()));
        m_folders->SelectNodeOfKind(kNodeDevice);
        EXPECT_EQ(MenuOnKey(m_folders, key, modifiers).size(), 8u);
        m_folders->SelectNodeOfKind(kNodeMemos);
        EXPECT_TRUE(MenuOnKey(m_folders, key, modifiers).empty());
    }
}

TEST_F(FoldersViewTest, FolderDroppedOnItsSubfolderIsRefused) {
    MakeViews();
    const auto payload = FolderPayload(m_work);
    EXPECT_EQ(FeedbackOver(Folder(m_reports), *payload), Qt::CopyAction);
    EXPECT_EQ(m_folders->DropHighlightItem(), Folder(m_reports));
    Drop(Folder(m_reports), *payload);
    EXPECT_EQ(m_messages->Texts(),
              (std::vector<std::string>{"Cannot move folder: The destination folder is a subfolder "
                                        "of the source folder."}));
    EXPECT_EQ(m_folders->DropHighlightItem(), nullptr);
    EXPECT_EQ(FolderTree()->FindNode(m_work)->m_dwParentId, 0u);
}

TEST_F(FoldersViewTest, FolderDroppedOnDeviceBecomesTopLevel) {
    MakeViews();
    const auto payload = FolderPayload(m_reports);
    EXPECT_EQ(FeedbackOver(Device(), *payload), Qt::MoveAction);
    EXPECT_EQ(FeedbackOver(m_folders->topLevelItem(1), *payload), Qt::IgnoreAction);
    Drop(Device(), *payload);
    EXPECT_TRUE(m_messages->Texts().empty());
    EXPECT_EQ(FolderTree()->FindNode(m_reports)->m_dwParentId, 0u);
    EXPECT_EQ(ChildLabels(m_folders->topLevelItem(0)), (Names{"Games", "Reports", "Work"}));
}

TEST_F(FoldersViewTest, MovingAFolderKeepsTheSelectionAndTheListFollows) {
    MakeViews();
    m_folders->SelectFolderById(m_work);
    ASSERT_EQ(m_files->Model()->index(1, 0).data().toString(), "Reports");
    Drop(Device(), *FolderPayload(m_reports));
    EXPECT_EQ(m_folders->GetSelectedNode(), (CTreeNodeData{kNodeUserFolder, m_work}));
    EXPECT_EQ(m_files->Filter().m_dwFolderId, m_work);
    EXPECT_EQ(m_files->Model()->index(1, 0).data().toString(), "alpha") << "Reports left Work";
}

TEST_F(FoldersViewTest, DroppedEntriesAreRefiledAndFilterNodesRefuseThem) {
    MakeViews();
    QMimeData files;
    files.setData(CDragPayload::kFilesMimeType, QByteArray::fromStdString(CDragPayload::EncodeFiles(
                                                    {Entry("Loose"), Entry("Zeta")})));
    Drop(Folder(m_games), files);
    EXPECT_EQ(Entry("Loose")->m_dwFolderId, m_games);
    EXPECT_EQ(Entry("Zeta")->m_dwFolderId, m_games);
    EXPECT_TRUE(m_messages->Texts().empty());

    Drop(m_folders->FindNodeItem(kNodeMemos), files);
    QMimeData shellFiles;
    shellFiles.setUrls({QUrl::fromLocalFile("/tmp/a.prc")});
    EXPECT_EQ(FeedbackOver(m_folders->FindNodeItem(kNodeUnassigned), shellFiles), Qt::MoveAction);
    Drop(m_folders->FindNodeItem(kNodeUnassigned), shellFiles);
    ASSERT_EQ(m_messages->Texts().size(), 2u);
    EXPECT_TRUE(
        m_messages->Texts()[1].starts_with("You cannot drag & drop files onto a Filter node!"));
    EXPECT_EQ(Entry("Loose")->m_dwFolderId, m_games);
}

TEST_F(FoldersViewTest, DeleteKeyDeletesTheSelectedFolderOnly) {
    MakeViews();
    m_folders->SelectNodeOfKind(kNodeMemos);
    QTest::keyRelease(m_folders, Qt::Key_Delete);
    EXPECT_TRUE(m_messages->Texts().empty());
    m_folders->SelectFolderById(m_games);
    QTest::keyRelease(m_folders, Qt::Key_Delete, Qt::KeypadModifier); // the keypad's Del
    EXPECT_TRUE(m_messages->Texts().empty());
    m_messages->QueueAnswer(true);
    QTest::keyRelease(m_folders, Qt::Key_Delete);
    EXPECT_EQ(ChildLabels(Device()), (Names{"Work"}));
}

} // namespace
