#pragma once

#include <cstdint>
#include <string>

// One user folder of the folder tree. The tree owns its nodes; the fields are public because
// the views, the conduit's folder stage and the command line read and fill them directly.
class CFolderNode {
public:
    // True when this folder's name comes before the other's among siblings: the names compare
    // as unsigned bytes, case-sensitively, so "Zeta" sorts before "alpha".
    bool SortsBefore(const CFolderNode& other) const;

    bool operator==(const CFolderNode&) const = default;

    std::uint32_t m_dwState = 0;    // 0 unchanged, 1 created on the PC, 2 changed on the PC
    std::uint32_t m_dwDeviceId = 0; // record id on the handheld; 0 before the first sync
    std::uint32_t m_dwFolderId = 0; // unique within the tree, never 0
    std::uint32_t m_dwParentId = 0; // 0 for a top-level folder
    std::uint32_t m_dwNextId = 0;   // next node in depth-first order; 0 for the last
    std::uint32_t m_dwPrevId = 0;   // previous node in that order; 0 for the first
    std::uint16_t m_wDepth = 0;     // 0 at the top level, parent's depth + 1 below it
    std::uint8_t m_bAux = 0;        // handheld's value, carried unchanged
    std::uint8_t m_bHasChildren = 0;
    std::string m_strName; // raw bytes as stored; no encoding is assumed
};
