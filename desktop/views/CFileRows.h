#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "catalog/CListFilter.h"

class CFileCatalog;
class CFileEntry;
class CFolderNode;

// What a cell of the file list shows as its image.
struct CCellImage {
    enum Kind { kNone, kFileIcon, kFiledMark, kFolder };
    Kind m_kind = kNone;
    std::uint32_t m_dwCreator = 0; // for kFileIcon
};

// The order the file rows were last sorted into: the column, and whether its values ascend.
struct CRowSort {
    int m_nColumn = 0;
    bool m_bAscending = true;
};

// The rows of the file list for one filter: the folder rows first (ids of the listed node's
// sub-folders), then the catalog's visible entries for the filter. Holds no entries, only the
// folder ids and the filter; every cell is read from the catalog and the folder tree when asked.
class CFileRows {
public:
    static constexpr int kColumnCount = 5;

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

    int RowCount() const { return FolderRowCount() + m_nFileRows; }
    int FolderRowCount() const { return static_cast<int>(m_folderRows.size()); }
    bool IsFolderRow(int row) const { return row >= 0 && row < FolderRowCount(); }
    std::uint32_t FolderIdAt(int row) const;
    // The folder of a folder row; none when the folder has left the tree since the rows were
    // built, or the row is not a folder row.
    const CFolderNode* FolderAt(int row) const;
    // The entry of a file row; none for a folder row or a row with no entry.
    CFileEntry* EntryAt(int row) const;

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
    CFileCatalog* m_catalog = nullptr;
    CListFilter m_filter; // kind 0, every storage until the tree sets one
    std::vector<std::uint32_t> m_folderRows;
    int m_nFileRows = 0;
    int m_nSortFlag = 0;
    int m_nSortColumn = -1; // -1: not sorted since the filter was set
};
