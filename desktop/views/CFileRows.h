#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "catalog/CListFilter.h"
#include "catalog/CNameFilter.h"
#include "catalog/PendingChange.h"

class CFileCatalog;
class CFileEntry;
class CFolderNode;

// What a cell of the file list shows as its image.
struct CCellImage {
    enum Kind { kNone, kFileIcon, kFiledMark, kFolder };
    Kind m_kind = kNone;
    std::uint32_t m_dwCreator = 0; // for kFileIcon
    // For kFileIcon: the change the next HotSync makes, shown as an emblem on the icon.
    EPendingChange m_ePending = EPendingChange::None;
};

// The order the file rows were last sorted into: the column, and whether its values ascend.
struct CRowSort {
    int m_nColumn = 0;
    bool m_bAscending = true;
};

// The rows of the file list for one filter: the folder rows first (ids of the listed node's
// sub-folders), then the catalog's visible entries for the filter, then the entries of the
// delete list that the filter would list (they show "To delete" until the HotSync). Holds no
// entries, only the folder ids, the deleted entries' places and the filter; every cell is read
// from the catalog and the folder tree when asked.
//
// A name filter (find by typing) narrows the rows to those whose names contain its text; the
// row numbers are then those of the rows shown, in the same order.
class CFileRows {
public:
    static constexpr int kColumnCount = 6;
    static constexpr int kStateColumn = 5;

    // A new catalog comes in its own order: the last sort no longer applies.
    void SetCatalog(CFileCatalog* catalog) {
        m_catalog = catalog;
        m_nSortColumn = -1;
    }
    CFileCatalog* Catalog() const { return m_catalog; }

    // Copies the filter and rebuilds the catalog's listing for it, then Refill.
    void SetFilter(const CListFilter& filter);
    const CListFilter& Filter() const { return m_filter; }
    // Takes the sub-folders of a user folder or of the Device node from the folder tree and
    // counts the visible entries.
    void Refill();

    // Narrows the rows to the names that pass the filter; an empty one shows every row. A
    // filter that narrows the one before looks among the rows it kept only.
    void SetNameFilter(const CNameFilter& filter);
    const CNameFilter& NameFilter() const { return m_nameFilter; }

    int RowCount() const;
    int FolderRowCount() const;
    bool IsFolderRow(int row) const { return row >= 0 && row < FolderRowCount(); }
    std::uint32_t FolderIdAt(int row) const;
    // The folder of a folder row; none when the folder has left the tree since the rows were
    // built, or the row is not a folder row.
    const CFolderNode* FolderAt(int row) const;
    // The entry of a file row; none for a folder row, a deleted entry's row or a row with no
    // entry. Commands act on these entries only.
    CFileEntry* EntryAt(int row) const;
    // The entry of a row of the delete list; none for any other row.
    CFileEntry* DeletedEntryAt(int row) const;
    // The entry a file row or a deleted entry's row shows.
    CFileEntry* ShownEntryAt(int row) const;

    // Flips the shared direction flag and sorts the entries by the column.
    void SortBy(int column);
    // The last sort while the rows still show it; none before the first sort and once another
    // filter is listed. With flag 1 names ascend and the numeric columns descend.
    std::optional<CRowSort> Sort() const;

    // The cell's text as UTF-8; empty for a row that shows nothing.
    std::string CellText(int row, int column, const std::string& card1Name,
                         const std::string& card2Name) const;
    CCellImage CellImage(int row, int column) const;

private:
    // The rows of the whole listing, before the name filter: folder rows, file rows, then the
    // deleted entries' rows.
    int FullRowCount() const;
    // The row of the whole listing a shown row stands for; -1 for none.
    int FullRow(int row) const;
    CFileEntry* FileEntryAtFull(int fullRow) const;
    CFileEntry* DeletedEntryAtFull(int fullRow) const;
    // The stored name of a row of the whole listing; none for a row that shows nothing.
    const std::string* NameAtFull(int fullRow) const;
    // The shown rows for the name filter, looked for among `candidates` (rows of the whole
    // listing, in order).
    void Narrow(const std::vector<int>& candidates);
    void NarrowAll();

    CFileCatalog* m_catalog = nullptr;
    CListFilter m_filter; // kind 0, every storage until the tree sets one
    std::vector<std::uint32_t> m_folderRows;
    int m_nFileRows = 0;
    std::vector<CFileEntry*> m_deletedRows; // entries of the catalog's delete list
    CNameFilter m_nameFilter;
    std::vector<int> m_shownRows; // while the name filter narrows: rows of the whole listing
    int m_nShownFolderRows = 0;
    int m_nSortFlag = 0;
    int m_nSortColumn = -1; // -1: not sorted since the filter was set
};
