#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "catalog/CFolderNode.h"

// The byte layout of folder.dat: a header (signature string "folder.dat", 32-bit version,
// 32-bit record count) followed by one 28-byte record plus name per node, little-endian. The
// records may come in any order; the tree's order is in their links.

inline constexpr const char* kFolderDatFileName = "folder.dat";
inline constexpr std::uint32_t kFolderDatVersion = 1;

struct CFolderDatHeader {
    std::string m_strSignature;
    std::uint32_t m_dwVersion = 0;
    std::uint32_t m_dwCount = 0;
};

struct CFolderDatContent {
    CFolderDatHeader m_header;
    std::vector<CFolderNode> m_nodes; // in file order, duplicates included
};

// Reads the header and all its records. Signature and version are taken as they stand; a file
// shorter than its lengths and count claim throws CArchiveException naming fileName.
CFolderDatContent ReadFolderDat(std::span<const std::uint8_t> bytes, const std::string& fileName);

// The bytes of folder.dat holding these nodes in this order, with version 1.
std::vector<std::uint8_t> WriteFolderDat(std::span<const CFolderNode* const> nodes);
