#include "desktop/views/CFileRows.h"

#include <unordered_set>

#include "catalog/CFileCatalog.h"
#include "catalog/CFolderTree.h"
#include "catalog/EntryText.h"
#include "palm/DisplayText.h"

namespace {

enum Column : int { kName = 0, kFiled = 1, kSize = 2, kDate = 3, kStorage = 4 };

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
    }
}

std::uint32_t CFileRows::FolderIdAt(int row) const {
    return IsFolderRow(row) ? m_folderRows[static_cast<std::size_t>(row)] : 0;
}

const CFolderNode* CFileRows::FolderAt(int row) const {
    const CFolderTree* tree = FolderTree();
    if (!IsFolderRow(row) || tree == nullptr) {
        return nullptr;
    }
    return tree->FindNode(FolderIdAt(row));
}

CFileEntry* CFileRows::EntryAt(int row) const {
    if (m_catalog == nullptr || row < FolderRowCount() || row >= RowCount()) {
        return nullptr;
    }
    return m_catalog->GetVisibleAt(m_filter, row - FolderRowCount());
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
    const CFileEntry* entry = EntryAt(row);
    if (entry == nullptr) {
        return {};
    }
    switch (column) {
    case kName:
        return DisplayText(entry->m_strName);
    case kSize:
        return SizeText(entry->m_dwSize);
    case kDate:
        return DateText(*entry);
    case kStorage:
        return StorageText(entry->m_wStorage, card1Name, card2Name);
    default:
        return {};
    }
}

CCellImage CFileRows::CellImage(int row, int column) const {
    if (IsFolderRow(row)) {
        return column == kName && FolderAt(row) != nullptr ? CCellImage{CCellImage::kFolder, 0}
                                                           : CCellImage{};
    }
    const CFileEntry* entry = EntryAt(row);
    if (entry == nullptr) {
        return {};
    }
    if (column == kName) {
        return {CCellImage::kFileIcon, entry->m_dwCreator};
    }
    if (column == kFiled && entry->m_dwFolderId != 0) {
        return {CCellImage::kFiledMark, 0};
    }
    return {};
}
