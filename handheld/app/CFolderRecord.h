#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// One record of FolderDB, the handheld's folder tree: one folder. The record's unique id is the
// desktop's device id of the folder. The folders form one chain in depth-first order, siblings
// sorted by name as bytes. Layout (big-endian): 0 folder id (4), 4 parent id (4), 8 next id
// (4), 12 previous id (4), 16 depth (2), 18 aux (1), 19 has children (1), 20 name
// (NUL-terminated text).
struct CFolderRecord {
    std::uint32_t m_dwFolderId = 0;
    std::uint32_t m_dwParentId = 0; // 0 for a top-level folder
    std::uint32_t m_dwNextId = 0;   // 0 for the last folder of the chain
    std::uint32_t m_dwPrevId = 0;   // 0 for the first
    std::uint16_t m_wDepth = 0;
    std::uint8_t m_bAux = 0;
    std::uint8_t m_bHasChildren = 0;
    std::string m_strName;

    std::vector<std::uint8_t> Pack() const;
    // Throws CPalmFileError naming the source.
    static CFolderRecord Unpack(std::span<const std::uint8_t> data, const std::string& source);

    bool operator==(const CFolderRecord&) const = default;
};
