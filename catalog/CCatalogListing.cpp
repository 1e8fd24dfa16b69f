#include "catalog/CCatalogListing.h"

#include <algorithm>

#include "catalog/ExchangeSort.h"
#include "catalog/NameOrder.h"
#include "catalog/TextCompare.h"

namespace {

bool MatchesKind(int kind, const CFileEntry& entry) {
    switch (kind) {
    case kNodeUserFolder:
    case kNodeUnassigned:
        return true;
    case kNodeApplications:
        return entry.IsApplication();
    case kNodeDocuments:
        return entry.IsDocument();
    case kNodeMemos:
        return entry.IsMemo();
    case kNodeSpreadsheets:
        return entry.IsSpreadsheet();
    case kNodeDatabases:
        return entry.IsDatabase();
    case kNodePalmNet:
        return entry.IsPalmNet();
    case kNodeOutlines:
        return entry.IsOutline();
    case kNodeOtherFiles:
        return entry.IsOtherFile();
    default:
        return false;
    }
}

bool MatchesStorage(int storage, const CFileEntry& entry) {
    if (storage == kStorageEverywhere) {
        return true;
    }
    return storage >= kStorageRam && storage <= kStorageCard2 && entry.m_wStorage == storage;
}

// Numeric keys are negated so that one comparison serves every column: direction 0 swaps when
// the name is lower, or when the number is greater.
std::vector<std::int64_t> SortKeys(const std::vector<const CFileEntry*>& entries, int key) {
    const std::size_t n = entries.size();
    std::vector<std::int64_t> keys(n);
    if (key == kSortName) {
        std::vector<const std::string*> names(n);
        for (std::size_t i = 0; i < n; ++i) {
            names[i] = &entries[i]->m_strName;
        }
        const std::vector<std::size_t> byName = StableNameOrder(names);
        std::int64_t rank = 0;
        for (std::size_t i = 0; i < n; ++i) {
            if (i > 0 && CompareNoCase(*names[byName[i - 1]], *names[byName[i]]) != 0) {
                ++rank;
            }
            keys[byName[i]] = rank;
        }
        return keys;
    }
    for (std::size_t i = 0; i < n; ++i) {
        const CFileEntry& entry = *entries[i];
        std::int64_t value = 0;
        switch (key) {
        case kSortFiled:
            value = entry.m_dwFolderId;
            break;
        case kSortSize:
            value = entry.m_dwSize;
            break;
        case kSortDate:
            value = entry.m_dwDate;
            break;
        case kSortStorage:
            value = entry.m_wStorage;
            break;
        default:
            break;
        }
        keys[i] = -value;
    }
    return keys;
}

// Rearranges the first n elements of items as the exchange sort would.
template <typename Item, typename Access>
void ExchangeSortPrefix(std::vector<Item>& items, std::size_t n, int direction, int key,
                        Access entryOf) {
    std::vector<const CFileEntry*> entries(n);
    for (std::size_t i = 0; i < n; ++i) {
        entries[i] = entryOf(items[i]);
    }
    ApplyOrder(items, ExchangeSortOrder(SortKeys(entries, key), direction));
}

} // namespace

bool CCatalogListing::Matches(const CListFilter& filter, const CFileEntry& entry) {
    return MatchesStorage(filter.m_nStorage, entry) && MatchesKind(filter.m_nKind, entry) &&
           (filter.m_bShowHidden != 0 || !entry.IsHidden());
}

int CCatalogListing::CountVisible(const CListFilter& filter) const {
    int count = 0;
    const auto countMatch = [&](const CFileEntry& entry) {
        count += Matches(filter, entry) ? 1 : 0;
    };
    if (filter.ListsFolderGroup()) {
        if (const CFolderGroups::Group* group = m_groups.Find(filter.m_dwFolderId)) {
            for (const auto& entry : *group) {
                countMatch(*entry);
            }
        }
        return count;
    }
    m_groups.ForEach(countMatch);
    return count;
}

void CCatalogListing::BuildFilteredList(const CListFilter& filter) {
    m_filtered.clear();
    m_groups.ForEach([&](const CFileEntry& entry) {
        if (Matches(filter, entry)) {
            m_filtered.push_back(const_cast<CFileEntry*>(&entry));
        }
    });
    // Entries of equal name keep the order they were visited in, as inserting each before the
    // first greater name would.
    std::vector<const std::string*> names(m_filtered.size());
    for (std::size_t i = 0; i < m_filtered.size(); ++i) {
        names[i] = &m_filtered[i]->m_strName;
    }
    ApplyOrder(m_filtered, StableNameOrder(names));
}

void CCatalogListing::Reset() {
    m_rowPositions.clear();
    m_lastRow = -1;
    m_lastPosition = -1;
    m_filtered.clear();
}

CFileEntry* CCatalogListing::GetVisibleAt(const CListFilter& filter, int row) {
    if (row < 0) {
        return nullptr;
    }
    if (!filter.ListsFolderGroup()) {
        return static_cast<std::size_t>(row) < m_filtered.size() ? m_filtered[row] : nullptr;
    }
    const CFolderGroups::Group* group = m_groups.Find(filter.m_dwFolderId);
    if (group == nullptr || static_cast<std::size_t>(row) >= group->size()) {
        return nullptr;
    }
    if (filter.m_nStorage == kStorageEverywhere && filter.m_bShowHidden != 0) {
        return (*group)[row].get(); // every entry of the group matches
    }
    return FindInGroup(filter, *group, row);
}

CFileEntry* CCatalogListing::FindInGroup(const CListFilter& filter,
                                         const CFolderGroups::Group& group, int row) {
    const int size = static_cast<int>(group.size());
    int position = -1;
    if (static_cast<std::size_t>(row) < m_rowPositions.size() && m_rowPositions[row] >= 0 &&
        m_rowPositions[row] < size) {
        position = m_rowPositions[row];
    } else {
        // The next row after the last one answered continues from there; any other row is
        // found by counting matches from the start.
        int start = 0;
        int matchesToSkip = row;
        if (row == m_lastRow + 1) {
            start = m_lastPosition + 1;
            matchesToSkip = 0;
        }
        for (int i = start; i < size; ++i) {
            if (Matches(filter, *group[i]) && matchesToSkip-- == 0) {
                position = i;
                break;
            }
        }
        if (position < 0) {
            return nullptr;
        }
        if (m_rowPositions.size() <= static_cast<std::size_t>(row)) {
            m_rowPositions.resize(static_cast<std::size_t>(row) + 1, -1);
        }
        m_rowPositions[row] = position;
    }
    m_lastRow = row;
    m_lastPosition = position;
    return group[position].get();
}

void CCatalogListing::SortVisible(const CListFilter& filter, int direction, int key) {
    if (!filter.ListsFolderGroup()) {
        SortFilteredList(filter, direction, key);
        return;
    }
    if (CFolderGroups::Group* group = m_groups.Find(filter.m_dwFolderId)) {
        SortGroup(filter, *group, direction, key);
        m_groups.MarkOutOfOrder(filter.m_dwFolderId);
    }
}

void CCatalogListing::SortGroup(const CListFilter& filter, CFolderGroups::Group& group,
                                int direction, int key) {
    Reset();
    // The matching entries come first, the others after them in their previous order.
    const auto firstOther = std::stable_partition(
        group.begin(), group.end(), [&](const auto& entry) { return Matches(filter, *entry); });
    const auto n = static_cast<std::size_t>(firstOther - group.begin());
    ExchangeSortPrefix(group, n, direction, key, [](const auto& entry) { return entry.get(); });
}

void CCatalogListing::SortFilteredList(const CListFilter& filter, int direction, int key) {
    const std::size_t n =
        std::min(static_cast<std::size_t>(CountVisible(filter)), m_filtered.size());
    ExchangeSortPrefix(m_filtered, n, direction, key,
                       [](const CFileEntry* entry) { return entry; });
}
