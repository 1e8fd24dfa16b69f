#pragma once

#include <cstdint>

#include "catalog/NodeKind.h"

// What a folder tree item stands for: its node kind and, for a user folder, the folder id (0 for
// every other node).
struct CTreeNodeData {
    int m_nKind = kNodeUserFolder;
    std::uint32_t m_dwId = 0;

    bool operator==(const CTreeNodeData&) const = default;
};
