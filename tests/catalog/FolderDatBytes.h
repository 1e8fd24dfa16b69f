#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "catalog/CFolderNode.h"

// Test fixtures for folder.dat, written byte by byte from the file layout without the code
// under test.

CFolderNode MakeNode(std::uint32_t id, std::uint32_t parentId, std::uint32_t prevId,
                     std::uint32_t nextId, std::uint16_t depth, const std::string& name);

// Header "folder.dat", version 1 and the count (the number of nodes unless given), then the
// records in the given order. Names must be shorter than 255 bytes.
std::vector<std::uint8_t> HandWrittenFolderDat(const std::vector<CFolderNode>& nodes,
                                               std::optional<std::uint32_t> count = {});
