#pragma once

#include <cstdint>

#include "catalog/NodeKind.h"

// A list request: which node's entries, on which storage, with or without hidden files. The file
// list owns one and passes it to every listing query of the catalog.
class CListFilter {
public:
    int m_nKind = kNodeUserFolder;
    int m_nStorage = kStorageEverywhere; // 0 RAM, 1 card 1, 2 card 2, 3 all; others list nothing
    std::uint32_t m_dwFolderId = 0;      // the folder listed by kinds 0 and 9
    int m_bShowHidden = 0;

    // Kinds 0 and 9 list one folder group; every other kind lists a category of all entries.
    bool ListsFolderGroup() const {
        return m_nKind == kNodeUserFolder || m_nKind == kNodeUnassigned;
    }
    bool operator==(const CListFilter&) const = default;

    // A user folder and the Device node list their sub-folders above their entries.
    bool ListsSubfolders() const { return m_nKind == kNodeUserFolder || m_nKind == kNodeDevice; }
};
