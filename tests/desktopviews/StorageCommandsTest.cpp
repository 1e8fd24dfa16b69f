// Move To RAM / Card / Card 2 and Delete File from the two panes.
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "catalog/CFileCatalog.h"
#include "catalog/COVDeskConfig.h"
#include "catalog/EntryFlags.h"
#include "desktop/storage/DeleteChoice.h"
#include "desktop/views/CFileRows.h"
#include "desktop/views/CommandIds.h"
#include "desktop/views/gui/CFilesView.h"
#include "desktop/views/gui/CFoldersView.h"
#include "tests/desktopviews/ViewsFixture.h"

namespace {

// Answers "Confirm File Delete" from the test, counting the questions.
class CScriptedConfirmer : public IDeleteConfirmer {
public:
    explicit CScriptedConfirmer(std::optional<EDeleteChoice> answer, int& asked)
        : m_answer(answer), m_asked(asked) {}
    std::optional<EDeleteChoice> ConfirmDelete() override {
        ++m_asked;
        return m_answer;
    }

private:
    std::optional<EDeleteChoice> m_answer;
    int& m_asked;
};

class StorageCommandsTest : public CViewsFixture {
protected:
    void SetUp() override {
        m_host.m_wCard1 = kCardKindSd;
        m_host.m_wCard2 = kCardKindSd;
        // Card files have their paths on the card.
        Entry("alpha")->m_strPath = "/PALM/alpha.pdb";
        Entry("Report")->m_strPath = "/PALM/Report.pdb";
        MakeViews();
        m_folders->SelectFolderById(m_work); // Reports, Archive, then alpha, Mid, Zeta
    }
    void SelectRows(const std::vector<int>& rows) {
        QItemSelectionModel* selection = m_files->CurrentItemView()->selectionModel();
        selection->clearSelection();
        for (int row : rows) {
            selection->select(m_files->Model()->index(row, 0),
                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }
    // RAM's, card 1's and card 2's free figures as saved.
    std::vector<std::uint32_t> FreeFigures() const {
        const COVDeskConfig saved(m_dir.Path());
        return {saved.m_dwRamFree, saved.m_dwCard1Free, saved.m_dwCard2Free};
    }
    void AnswerDelete(std::optional<EDeleteChoice> answer) {
        m_files->SetDeleteConfirmer(std::make_unique<CScriptedConfirmer>(answer, m_asked));
    }
    int m_asked = 0;
};

TEST_F(StorageCommandsTest, ListMovesTheSelectedFilesAndAdjustsTheFreeFigures) {
    SelectRows({1, 3, 4}); // a folder row, Mid and Zeta
    EXPECT_EQ(m_files->SelectedEntries(), (std::vector<CFileEntry*>{Entry("Mid"), Entry("Zeta")}));
    ASSERT_TRUE(m_files->RunCommand(ID_MOVE_TO_CARD));
    EXPECT_EQ(Entry("Mid")->m_wStorage, 1);
    EXPECT_EQ(Entry("Zeta")->m_dwFlags, OV_ENTRY_MOVE_TO_CARD | OV_ENTRY_CHANGED);
    // 7048 bytes onto card 1: 6 KB.
    EXPECT_EQ(FreeFigures(), (std::vector<std::uint32_t>{106, 94, 100}));
    // The list was rebuilt: nothing is selected any more.
    EXPECT_TRUE(m_files->SelectedRows().empty());

    SelectRows({2, 3}); // alpha on card 1, Mid now on card 1
    ASSERT_TRUE(m_files->RunCommand(ID_MOVE_TO_CARD2));
    EXPECT_EQ(Entry("alpha")->m_wStorage, 2);
    EXPECT_EQ(Entry("Mid")->m_wStorage, 2);
    SelectRows({2});
    ASSERT_TRUE(m_files->RunCommand(ID_MOVE_TO_RAM));
    EXPECT_EQ(Entry("alpha")->m_wStorage, 0);
    // 6023 bytes from card 1 onto card 2 raise RAM's figure (5 KB), as every move onto a card
    // does; 1023 bytes back into RAM are 0 KB.
    EXPECT_EQ(FreeFigures(), (std::vector<std::uint32_t>{111, 94, 95}));
    EXPECT_TRUE(m_messages->Texts().empty());
}

TEST_F(StorageCommandsTest, DeleteAsksOnceAndActsOnTheSelectedFiles) {
    SelectRows({3, 4});
    AnswerDelete(std::nullopt);
    ASSERT_TRUE(m_files->RunCommand(ID_FILE_DELETE));
    EXPECT_EQ(m_asked, 1);
    EXPECT_EQ(Entry("Mid")->m_dwFolderId, m_work);

    SelectRows({3, 4});
    AnswerDelete(EDeleteChoice::DeleteShortcut);
    QTest::keyClick(m_files->CurrentItemView(), Qt::Key_Delete);
    EXPECT_EQ(m_asked, 2);
    EXPECT_EQ(Entry("Mid")->m_dwFolderId, 0u);
    EXPECT_EQ(Entry("Zeta")->m_dwFolderId, 0u);
    EXPECT_EQ(m_files->RowCount(), 3); // the two folders and alpha

    SelectRows({2});
    AnswerDelete(EDeleteChoice::DeleteFile);
    ASSERT_TRUE(m_files->RunCommand(ID_FILE_DELETE));
    EXPECT_EQ(Entry("alpha"), nullptr);
    EXPECT_EQ(FileCatalog()->DeleteListCount(), 1u);
    // alpha stays listed, greyed, until the HotSync deletes it; no command reaches it.
    ASSERT_EQ(m_files->RowCount(), 3);
    const QModelIndex state = m_files->Model()->index(2, CFileRows::kStateColumn);
    EXPECT_EQ(state.data().toString(), "To delete");
    EXPECT_TRUE(state.data(Qt::ForegroundRole).isValid());
    SelectRows({2});
    EXPECT_TRUE(m_files->SelectedEntries().empty());
}

TEST_F(StorageCommandsTest, TreeMovesTheTargetFoldersFilesThroughTheSelectedNodesFilter) {
    // "Applications" selected: only Zeta of Work's files is an application.
    m_folders->SelectNodeOfKind(kNodeApplications);
    m_folders->setCurrentItem(m_folders->FindNodeItem(kNodeApplications));
    CListFilter filter;
    m_folders->MoveFolderFiles(m_work, 2, filter);
    EXPECT_EQ(filter.m_nKind, kNodeApplications);
    EXPECT_EQ(filter.m_dwFolderId, m_work);
    EXPECT_EQ(Entry("Zeta")->m_wStorage, 2);
    EXPECT_EQ(Entry("Mid")->m_wStorage, 0);

    // From the main menu the selected folder's files go, every kind of them.
    Entry("alpha")->m_strPath = "/PALM/alpha.txt";
    m_folders->SelectFolderById(m_work);
    ASSERT_TRUE(m_folders->RunCommand(ID_TREE_MOVE_TO_CARD1));
    EXPECT_EQ(Entry("Mid")->m_wStorage, 1);
    EXPECT_EQ(Entry("alpha")->m_wStorage, 1);
    EXPECT_EQ(Entry("Zeta")->m_wStorage, 1);
    ASSERT_TRUE(m_folders->RunCommand(ID_MOVE_TO_RAM));
    EXPECT_EQ(Entry("Mid")->m_wStorage, 0);
    // alpha has no Palm file name, so it stays, with its message.
    EXPECT_EQ(Entry("alpha")->m_wStorage, 1);
    EXPECT_EQ(m_messages->Texts(),
              std::vector<std::string>{
                  "/PALM/alpha.txt cannot be moved to Palm RAM since file type is not "
                  "compatible with RAM"});
}

} // namespace

namespace {

class StorageCommandsScrollTest : public CViewsFixture {};

TEST_F(StorageCommandsScrollTest, AMoveKeepsTheListsTopRowInDetails) {
    m_host.m_wCard1 = kCardKindSd;
    for (int i = 0; i < 200; ++i) {
        AddEntry(m_games, "File " + std::to_string(1000 + i), 10, "DATA");
    }
    MakeViews();
    m_files->SetViewMode(CFilesView::kDetails);
    m_folders->SelectFolderById(m_games);
    m_files->RestoreTopRow(120);
    ASSERT_EQ(m_files->TopRow(), 120);
    m_files->CurrentItemView()->selectionModel()->select(
        m_files->Model()->index(125, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    ASSERT_TRUE(m_files->RunCommand(ID_MOVE_TO_CARD1));
    EXPECT_EQ(m_files->TopRow(), 120);
    EXPECT_EQ(Entry("File 1125")->m_wStorage, 1); // hidden Chess is not listed
}

} // namespace
