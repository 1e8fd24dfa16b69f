// The file list's rows and cell texts, without widgets.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "catalog/CFileCatalog.h"
#include "catalog/CFolderTree.h"
#include "desktop/views/CFileRows.h"
#include "tests/support/PaneDataFixture.h"

namespace {

class FileRowsTest : public CPaneDataFixture {
protected:
    // The catalog has to be set before any filter, since rows without a catalog ignore the filter
    // they are given.
    FileRowsTest() { m_rows.SetCatalog(FileCatalog()); }

    // Sets a whole new filter and so rebuilds the rows. Arguments left out mean no folder, every
    // storage and hidden entries left out.
    void List(int kind, std::uint32_t folderId = 0, int storage = kStorageEverywhere,
              int showHidden = 0) {
        CListFilter filter;
        filter.m_nKind = kind;
        filter.m_dwFolderId = folderId;
        filter.m_nStorage = storage;
        filter.m_bShowHidden = showHidden;
        m_rows.SetFilter(filter);
    }
    // Reads one column from top to bottom, which checks row order and text together. The two card
    // names are fixed here, so a file on card 1 reads "SD Card" and one on card 2 "Memory Stick".
    std::vector<std::string> Column(int column) const {
        std::vector<std::string> texts;
        for (int row = 0; row < m_rows.RowCount(); ++row) {
            texts.push_back(m_rows.CellText(row, column, "SD Card", "Memory Stick"));
        }
        return texts;
    }

    CFileRows m_rows;
};

using Names = std::vector<std::string>;

TEST_F(FileRowsTest, EveryNodeKindListsItsRows) {
    struct Case {
        int m_nKind;
        std::uint32_t m_dwFolder;
        int m_nShowHidden;
        Names m_names;
    };
    // Folder rows come before file rows, and both groups are in name order without regard to case,
    // so "alpha" precedes "Mid". Chess is hidden: it appears in its folder and its category only
    // when hidden entries are asked for.
    const std::vector<Case> cases{
        {kNodeDevice, 0, 0, {"Games", "Work"}},
        {kNodeUserFolder, m_work, 0, {"Archive", "Reports", "alpha", "Mid", "Zeta"}},
        {kNodeUserFolder, m_games, 0, {}},
        {kNodeUserFolder, m_games, 1, {"Chess"}},
        {kNodeUnassigned, 0, 0, {"Loose"}},
        {kNodeApplications, 0, 0, {"Loose", "Zeta"}},
        {kNodeApplications, 0, 1, {"Chess", "Loose", "Zeta"}},
        {kNodeDocuments, 0, 0, {"alpha", "Report"}},
        {kNodeFilters, 0, 1, {}},
    };
    for (const Case& c : cases) {
        List(c.m_nKind, c.m_dwFolder, kStorageEverywhere, c.m_nShowHidden);
        EXPECT_EQ(Column(0), c.m_names) << "kind " << c.m_nKind << " folder " << c.m_dwFolder;
    }
}

TEST_F(FileRowsTest, StorageSelectorNarrowsTheFiles) {
    List(kNodeUserFolder, m_work, kStorageCard1);
    EXPECT_EQ(Column(0), (Names{"Archive", "Reports", "alpha"}));
    // The storage selector applies to files alone. Mid and Zeta are in Ram and drop out, while
    // both subfolders stay.
    EXPECT_EQ(m_rows.FolderRowCount(), 2);
    List(kNodeDocuments, 0, kStorageCard2);
    EXPECT_EQ(Column(0), (Names{"Report"}));
}

TEST_F(FileRowsTest, FileColumnsShowFiledMarkSizeAndStorage) {
    List(kNodeUserFolder, m_work);
    // Folder rows answer only in the name column.
    EXPECT_EQ(m_rows.CellText(0, 2, "", ""), "");
    EXPECT_EQ(m_rows.CellImage(0, 0).m_kind, CCellImage::kFolder);
    EXPECT_EQ(m_rows.CellImage(0, 1).m_kind, CCellImage::kNone);
    // The sizes belong to alpha, Mid and Zeta in that order; the size sort test relies on the same
    // three values.
    EXPECT_EQ(Column(2), (Names{"", "", "1 KB", "4 KB", "2 KB"}));
    EXPECT_EQ(Column(4), (Names{"", "", "SD Card", "Ram", "Ram"}));
    // Starts at 2 because rows 0 and 1 are the folders Archive and Reports, which carry no filed
    // mark.
    for (int row = 2; row < m_rows.RowCount(); ++row) {
        EXPECT_EQ(m_rows.CellImage(row, 1).m_kind, CCellImage::kFiledMark);
        EXPECT_EQ(m_rows.CellImage(row, 0).m_kind, CCellImage::kFileIcon);
    }
    List(kNodeUnassigned);
    // Loose is in no folder, so its row has no filed mark.
    EXPECT_EQ(m_rows.CellImage(0, 1).m_kind, CCellImage::kNone);
    EXPECT_EQ(Column(2), (Names{"1 KB"}));
    EXPECT_EQ(Column(3).front().size(), 8u); // mm/dd/yy
    List(kNodeDocuments, 0, kStorageCard2);
    EXPECT_EQ(Column(4), (Names{"Memory Stick"}));
}

TEST_F(FileRowsTest, SizesRoundDownToKilobytesButNeverShowZero) {
    // The size is divided by 1024 without rounding up, then raised to at least 1: 2047 gives 1 and
    // 2048 gives 2, while 0 and 1023 would give 0 and show 1.
    const std::vector<std::pair<std::uint32_t, std::string>> cases{
        {0, "1 KB"}, {1023, "1 KB"}, {1024, "1 KB"}, {2047, "1 KB"}, {2048, "2 KB"}};
    for (const auto& [size, text] : cases) {
        // Clearing first leaves the new entry as the only row; otherwise the fixture's Loose or
        // the entry of the previous round would be listed too.
        FileCatalog()->ClearAll();
        AddEntry(0, "Sized", size, "appl");
        List(kNodeUnassigned);
        EXPECT_EQ(Column(2), Names{text}) << size;
    }
}

TEST_F(FileRowsTest, OneSortFlagIsSharedByEveryColumn) {
    List(kNodeUserFolder, m_work);
    // Each call flips the one flag, whatever the column, so the four calls here run 1, 0, 1, 0.
    // With sizes of 4, 2 and 1 KB, flag 1 gives Mid, Zeta, alpha. The folder rows stay on top in
    // the same order throughout.
    m_rows.SortBy(2); // flag 1: largest first
    EXPECT_EQ(Column(0), (Names{"Archive", "Reports", "Mid", "Zeta", "alpha"}));
    m_rows.SortBy(2); // flag 0: smallest first
    EXPECT_EQ(Column(0), (Names{"Archive", "Reports", "alpha", "Zeta", "Mid"}));
    m_rows.SortBy(0); // flag 1: names A to Z
    EXPECT_EQ(Column(0), (Names{"Archive", "Reports", "alpha", "Mid", "Zeta"}));
    m_rows.SortBy(0); // flag 0: names Z to A
    EXPECT_EQ(Column(0), (Names{"Archive", "Reports", "Zeta", "Mid", "alpha"}));
}

TEST_F(FileRowsTest, FirstNameSortOfACategoryIsAscending) {
    List(kNodeApplications, 0, kStorageEverywhere, 1);
    // The listing is in name order already, and the first sort keeps it so; only the second call
    // reverses it.
    m_rows.SortBy(0);
    EXPECT_EQ(Column(0), (Names{"Chess", "Loose", "Zeta"}));
    m_rows.SortBy(0);
    EXPECT_EQ(Column(0), (Names{"Zeta", "Loose", "Chess"}));
}

TEST_F(FileRowsTest, RowsOfVanishedFoldersAndEntriesShowNothing) {
    List(kNodeUserFolder, m_work);
    std::vector<std::uint32_t> removed;
    // The folder goes away without a new filter, so the row is still there. It looks the folder up
    // when asked and then has to answer with null, an empty text and no image.
    FolderTree()->DeleteFolder(m_archive, removed);
    EXPECT_EQ(m_rows.FolderAt(0), nullptr);
    EXPECT_EQ(m_rows.CellText(0, 0, "", ""), "");
    EXPECT_EQ(m_rows.CellImage(0, 0).m_kind, CCellImage::kNone);
    EXPECT_EQ(m_rows.CellText(99, 0, "", ""), "");
    EXPECT_EQ(m_rows.EntryAt(-1), nullptr);
}

// Queued changes show in the State column and as the icon's emblem; a pending install has no
// date yet, and a deleted file stays listed in its folder and its categories, out of reach of
// the commands.
TEST_F(FileRowsTest, PendingChangesShowTheirStateAndDeletedFilesStayListed) {
    // Sets up three pending changes in one folder: a move to the second card, an install that has
    // no size or date yet, and a deletion.
    Entry("Zeta")->SetStorageCard(2);
    CFileEntry* installed = FileCatalog()->AddInstalledEntry(1, m_work, 0, 0, 0, 0, 0, 0, 0,
                                                             "New.prc", "/home/ann/New.prc");
    ASSERT_NE(installed, nullptr);
    FileCatalog()->MarkDeleted(Entry("Mid"));
    List(kNodeUserFolder, m_work);
    // Live files are sorted by name, and the deleted one follows them all: Mid comes after Zeta
    // here although it would sort before it.
    EXPECT_EQ(Column(0), (Names{"Archive", "Reports", "alpha", "New.prc", "Zeta", "Mid"}));
    EXPECT_EQ(Column(CFileRows::kStateColumn),
              (Names{"", "", "", "To install", "To move to Memory Stick", "To delete"}));
    EXPECT_EQ(Column(3)[3], "") << "no 1970 date for a pending install";
    EXPECT_EQ(Column(2)[3], "") << "nor a size before the HotSync brings it";
    EXPECT_EQ(Column(3)[2].size(), 8u);
    EXPECT_EQ(m_rows.CellImage(3, 0).m_ePending, EPendingChange::Install);
    EXPECT_EQ(m_rows.CellImage(2, 0).m_ePending, EPendingChange::None);
    EXPECT_EQ(m_rows.CellImage(5, 0).m_ePending, EPendingChange::Delete);
    // A deleted row answers through DeletedEntryAt and gives null from EntryAt; for the live row 4
    // it is the other way round. Code that acts on a row through EntryAt therefore never gets a
    // deleted file.
    EXPECT_EQ(m_rows.EntryAt(5), nullptr);
    EXPECT_EQ(m_rows.DeletedEntryAt(5)->m_strName, "Mid");
    EXPECT_EQ(m_rows.DeletedEntryAt(4), nullptr);

    // Elsewhere only where the filter would have listed it.
    List(kNodeOtherFiles);
    EXPECT_EQ(Column(0), (Names{"New.prc", "Mid"}));
    // Mid is in Ram, so the card 1 selector drops it even though it is deleted; the pending
    // install stays.
    List(kNodeOtherFiles, 0, kStorageCard1);
    EXPECT_EQ(Column(0), (Names{"New.prc"}));
    List(kNodeUserFolder, m_games, kStorageEverywhere, 1);
    EXPECT_EQ(Column(0), (Names{"Chess"}));
}

// Find by typing keeps the rows whose names hold the text, folder rows and deleted files
// included, in their order; a longer text looks among the rows kept, a shorter one among all,
// and the text outlives a rebuild and a sort.
TEST_F(FileRowsTest, TheNameFilterNarrowsEveryKindOfRow) {
    FileCatalog()->MarkDeleted(Entry("Mid"));
    List(kNodeUserFolder, m_work);
    m_rows.SetNameFilter(CNameFilter("R"));
    EXPECT_EQ(Column(0), (Names{"Archive", "Reports"}));
    EXPECT_EQ(m_rows.FolderRowCount(), 2);
    // "E" does not extend "R", so the search starts again from all rows. Looking only among those
    // kept for "R" would miss Zeta.
    m_rows.SetNameFilter(CNameFilter("E"));
    EXPECT_EQ(Column(0), (Names{"Archive", "Reports", "Zeta"}));
    m_rows.SetNameFilter(CNameFilter("i"));
    EXPECT_EQ(Column(0), (Names{"Archive", "Mid"}));
    // The folder count follows the narrowed list. It marks where the files begin, so row 1 is now
    // Mid, where the full list had the folder Reports.
    EXPECT_EQ(m_rows.FolderRowCount(), 1);
    EXPECT_EQ(m_rows.FolderIdAt(0), m_archive);
    EXPECT_EQ(m_rows.EntryAt(1), nullptr);
    ASSERT_NE(m_rows.DeletedEntryAt(1), nullptr);
    EXPECT_EQ(m_rows.DeletedEntryAt(1)->m_strName, "Mid");
    EXPECT_EQ(m_rows.CellText(1, CFileRows::kStateColumn, "", ""), "To delete");
    m_rows.SetNameFilter(CNameFilter("ta"));
    EXPECT_EQ(Column(0), (Names{"Zeta"}));
    EXPECT_EQ(m_rows.EntryAt(0)->m_strName, "Zeta");
    m_rows.SetNameFilter(CNameFilter("ZETA"));
    // Sorting under a name filter must not bring back the rows the filter left out.
    m_rows.SortBy(2);
    EXPECT_EQ(Column(0), (Names{"Zeta"}));
    m_rows.SetNameFilter(CNameFilter("nothing"));
    EXPECT_EQ(m_rows.RowCount(), 0);
    EXPECT_EQ(m_rows.FolderRowCount(), 0);
    // Clearing the text shows all rows in the order of the sort made meanwhile, largest first:
    // Zeta with 2 KB, then alpha with 1 KB. Mid has 4 KB but is deleted and stays last.
    m_rows.SetNameFilter(CNameFilter());
    EXPECT_EQ(Column(0), (Names{"Archive", "Reports", "Zeta", "alpha", "Mid"}));
}

TEST_F(FileRowsTest, WithoutACatalogAFilterIsIgnored) {
    CFileRows rows;
    CListFilter filter;
    filter.m_nKind = kNodeDevice;
    rows.SetFilter(filter);
    // The refused filter leaves the default in place, so the kind is still that of a user folder
    // and not the device that was asked for.
    EXPECT_EQ(rows.Filter().m_nKind, kNodeUserFolder);
    EXPECT_EQ(rows.RowCount(), 0);
}

} // namespace
