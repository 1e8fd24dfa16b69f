#pragma once

#include <cstdint>
#include <vector>

#include "catalog/CFolderGroups.h"
#include "catalog/CListFilter.h"

// Sort keys of SortVisible, the file list's column numbers.
enum SortKey : int {
    kSortName = 0,
    kSortFiled = 1,
    kSortSize = 2,
    kSortDate = 3,
    kSortStorage = 4,
};

// The rows of the file list for a filter: counted, fetched by index and sorted. The list is
// virtual, so rows are asked for while painting; a folder's rows are answered through a
// row-to-position cache and categories from a prebuilt name-ordered list.
//
// The cache and the list describe the list currently shown. They are valid until Reset,
// BuildFilteredList or SortVisible, or until entries are added to, removed from or moved between
// groups; after such a change the caller starts again with Reset.
class CCatalogListing {
public:
    explicit CCatalogListing(CFolderGroups& groups) : m_groups(groups) {}

    static bool Matches(const CListFilter& filter, const CFileEntry& entry);
    int CountVisible(const CListFilter& filter) const;
    CFileEntry* GetVisibleAt(const CListFilter& filter, int row);
    void BuildFilteredList(const CListFilter& filter);
    void Reset();
    void SortVisible(const CListFilter& filter, int direction, int key);

private:
    CFileEntry* FindInGroup(const CListFilter& filter, const CFolderGroups::Group& group, int row);
    void SortGroup(const CListFilter& filter, CFolderGroups::Group& group, int direction, int key);
    void SortFilteredList(const CListFilter& filter, int direction, int key);

    CFolderGroups& m_groups;
    std::vector<CFileEntry*> m_filtered;
    std::vector<int> m_rowPositions; // row -> position in the folder group, -1 unknown
    int m_lastRow = -1;
    int m_lastPosition = -1;
};
