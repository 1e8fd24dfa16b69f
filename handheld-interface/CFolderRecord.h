#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// One record of FolderDB, the folder tree both sides keep: one folder. The record's unique id
// is the desktop's device id of the folder. The folders form one chain in depth-first order.
// Big-endian:
//      0  4  folder id
//      4  4  parent id: 0 for a top-level folder
//      8  4  next id: 0 for the last folder of the chain
//     12  4  previous id: 0 for the first
//     16  2  depth
//     18  1  aux
//     19  1  has children
//     20  n  name, NUL-terminated, as the handheld holds it (LF line ends)
struct CFolderRecord {
    static constexpr std::size_t kNameOffset = 20;

    std::uint32_t m_dwFolderId = 0;
    std::uint32_t m_dwParentId = 0;
    std::uint32_t m_dwNextId = 0;
    std::uint32_t m_dwPrevId = 0;
    std::uint16_t m_wDepth = 0;
    std::uint8_t m_bAux = 0;
    std::uint8_t m_bHasChildren = 0;
    std::string m_strName;

    std::vector<std::uint8_t> Pack() const;
    // Throws CPalmFileError naming the source when the record is too short or its name has no
    // terminator.
    static CFolderRecord Unpack(std::span<const std::uint8_t> data, const std::string& source);

    bool operator==(const CFolderRecord&) const = default;
};
