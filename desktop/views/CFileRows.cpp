#include "desktop/views/CFileRows.h"

#include <unordered_set>

#include "catalog/CFileCatalog.h"
#include "catalog/CFolderTree.h"
#include "catalog/EntryText.h"
#include "palm/DisplayText.h"

namespace {

enum Column : int { kName = 0, kFiled = 1, kSize = 2, kDate = 3, kStorage = 4, kState = 5 };

// Whether the deleted entry belongs to the filter's listing: a folder group lists the entries
// that were filed in that folder.
bool ListsDeleted(const CListFilter& filter, const CFileEntry& entry) {
    return CFileCatalog::Matches(filter, entry) &&
           (!filter.ListsFolderGroup() || entry.m_dwFolderId == filter.m_dwFolderId);
}

} // namespace

void CFileRows::SetFilter(const CListFilter& filter) {
    if (m_catalog == nullptr) {
        return;
    }
    // A folder group keeps the order it was sorted into; a category list is built anew in
    // name order.
    if (!(filter == m_filter) || !filter.ListsFolderGroup()) {
        m_nSortColumn = -1;
    }
    m_filter = filter;
    m_catalog->ResetListing();
    if (!m_filter.ListsFolderGroup()) {
        m_catalog->BuildFilteredList(m_filter);
    }
    Refill();
}

void CFileRows::Refill() {
    m_folderRows.clear();
    m_nFileRows = 0;
    m_deletedRows.clear();
    const CFolderTree* tree = FolderTree();
    if (tree != nullptr && m_filter.ListsSubfolders()) {
        // A damaged chain could lead back to a sibling already listed; the list ends there.
        std::unordered_set<std::uint32_t> listed;
        for (const CFolderNode* child = tree->FirstChild(m_filter.m_dwFolderId);
             child != nullptr && listed.insert(child->m_dwFolderId).second;
             child = tree->NextSibling(*child)) {
            m_folderRows.push_back(child->m_dwFolderId);
        }
    }
    if (m_catalog != nullptr) {
        m_nFileRows = m_catalog->CountVisible(m_filter);
        for (std::size_t i = 0; i < m_catalog->DeleteListCount(); ++i) {
            CFileEntry* entry = m_catalog->DeleteListAt(i);
            if (ListsDeleted(m_filter, *entry)) {
                m_deletedRows.push_back(entry);
            }
        }
    }
    if (!m_nameFilter.IsEmpty()) {
        NarrowAll();
    }
}

void CFileRows::SetNameFilter(const CNameFilter& filter) {
    const bool narrower = !m_nameFilter.IsEmpty() && filter.Narrows(m_nameFilter);
    m_nameFilter = filter;
    if (m_nameFilter.IsEmpty()) {
        m_shownRows.clear();
        m_nShownFolderRows = 0;
    } else if (narrower) {
        Narrow(std::vector<int>(m_shownRows));
    } else {
        NarrowAll();
    }
}

void CFileRows::NarrowAll() {
    std::vector<int> all(static_cast<std::size_t>(FullRowCount()));
    for (std::size_t row = 0; row < all.size(); ++row) {
        all[row] = static_cast<int>(row);
    }
    Narrow(all);
}

void CFileRows::Narrow(const std::vector<int>& candidates) {
    m_shownRows.clear();
    m_nShownFolderRows = 0;
    // The candidates are in row order, so a folder group's rows are fetched one after the
    // other and each is found from the one before.
    for (const int fullRow : candidates) {
        const std::string* name = NameAtFull(fullRow);
        if (name != nullptr && m_nameFilter.Matches(*name)) {
            m_shownRows.push_back(fullRow);
            m_nShownFolderRows += fullRow < static_cast<int>(m_folderRows.size()) ? 1 : 0;
        }
    }
}

int CFileRows::FullRowCount() const {
    return static_cast<int>(m_folderRows.size() + m_deletedRows.size()) + m_nFileRows;
}

int CFileRows::RowCount() const {
    return m_nameFilter.IsEmpty() ? FullRowCount() : static_cast<int>(m_shownRows.size());
}

int CFileRows::FolderRowCount() const {
    return m_nameFilter.IsEmpty() ? static_cast<int>(m_folderRows.size()) : m_nShownFolderRows;
}

int CFileRows::FullRow(int row) const {
    if (row < 0 || row >= RowCount()) {
        return -1;
    }
    return m_nameFilter.IsEmpty() ? row : m_shownRows[static_cast<std::size_t>(row)];
}

const std::string* CFileRows::NameAtFull(int fullRow) const {
    if (fullRow >= 0 && fullRow < static_cast<int>(m_folderRows.size())) {
        const CFolderTree* tree = FolderTree();
        const CFolderNode* folder =
            tree != nullptr ? tree->FindNode(m_folderRows[static_cast<std::size_t>(fullRow)])
                            : nullptr;
        return folder != nullptr ? &folder->m_strName : nullptr;
    }
    const CFileEntry* entry = FileEntryAtFull(fullRow);
    if (entry == nullptr) {
        entry = DeletedEntryAtFull(fullRow);
    }
    return entry != nullptr ? &entry->m_strName : nullptr;
}

CFileEntry* CFileRows::FileEntryAtFull(int fullRow) const {
    const int fileRow = fullRow - static_cast<int>(m_folderRows.size());
    if (m_catalog == nullptr || fileRow < 0 || fileRow >= m_nFileRows) {
        return nullptr;
    }
    return m_catalog->GetVisibleAt(m_filter, fileRow);
}

CFileEntry* CFileRows::DeletedEntryAtFull(int fullRow) const {
    const int deletedRow = fullRow - static_cast<int>(m_folderRows.size()) - m_nFileRows;
    if (deletedRow < 0 || deletedRow >= static_cast<int>(m_deletedRows.size())) {
        return nullptr;
    }
    return m_deletedRows[static_cast<std::size_t>(deletedRow)];
}

std::uint32_t CFileRows::FolderIdAt(int row) const {
    return IsFolderRow(row) ? m_folderRows[static_cast<std::size_t>(FullRow(row))] : 0;
}

const CFolderNode* CFileRows::FolderAt(int row) const {
    const CFolderTree* tree = FolderTree();
    if (!IsFolderRow(row) || tree == nullptr) {
        return nullptr;
    }
    return tree->FindNode(FolderIdAt(row));
}

CFileEntry* CFileRows::EntryAt(int row) const {
    return IsFolderRow(row) ? nullptr : FileEntryAtFull(FullRow(row));
}

CFileEntry* CFileRows::DeletedEntryAt(int row) const {
    return DeletedEntryAtFull(FullRow(row));
}

void CFileRows::SortBy(int column) {
    m_nSortFlag = m_nSortFlag == 0 ? 1 : 0;
    m_nSortColumn = column;
    if (m_catalog != nullptr) {
        m_catalog->SortVisible(m_filter, m_nSortFlag, column);
    }
    Refill();
}

std::optional<CRowSort> CFileRows::Sort() const {
    if (m_nSortColumn < 0) {
        return std::nullopt;
    }
    return CRowSort{m_nSortColumn, (m_nSortColumn == kName) == (m_nSortFlag == 1)};
}

std::string CFileRows::CellText(int row, int column, const std::string& card1Name,
                                const std::string& card2Name) const {
    if (IsFolderRow(row)) {
        const CFolderNode* folder = FolderAt(row);
        return folder != nullptr && column == kName ? DisplayText(folder->m_strName)
                                                    : std::string();
    }
    const CFileEntry* entry = ShownEntryAt(row);
    if (entry == nullptr) {
        return {};
    }
    switch (column) {
    case kName:
        return DisplayText(entry->m_strName);
    case kSize:
        return ShownSizeText(*entry);
    case kDate:
        return ShownDateText(*entry);
    case kStorage:
        return StorageText(entry->m_wStorage, card1Name, card2Name);
    case kState:
        return PendingChangeText(*entry, card1Name, card2Name);
    default:
        return {};
    }
}

CFileEntry* CFileRows::ShownEntryAt(int row) const {
    CFileEntry* entry = EntryAt(row);
    return entry != nullptr ? entry : DeletedEntryAt(row);
}

CCellImage CFileRows::CellImage(int row, int column) const {
    if (IsFolderRow(row)) {
        return column == kName && FolderAt(row) != nullptr ? CCellImage{CCellImage::kFolder, 0}
                                                           : CCellImage{};
    }
    const CFileEntry* entry = ShownEntryAt(row);
    if (entry == nullptr) {
        return {};
    }
    if (column == kName) {
        return {CCellImage::kFileIcon, entry->m_dwCreator, PendingChangeOf(*entry)};
    }
    if (column == kFiled && entry->m_dwFolderId != 0) {
        return {CCellImage::kFiledMark, 0};
    }
    return {};
}
