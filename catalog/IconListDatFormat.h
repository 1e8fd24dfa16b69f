#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "catalog/Archive.h"

// The byte layout of iconList.dat, little-endian:
//   stored file name (archive string, "iconList.dat"), version 4 (1), count 4,
//   then count items: creator code 4, icon name (archive string)
// Readers do not depend on the order of the items.
inline constexpr const char* kIconListFileName = "iconList.dat";
inline constexpr std::uint32_t kIconListVersion = 1;

struct IconListDatHeader {
    std::string storedFileName;
    std::uint32_t version = kIconListVersion;
    std::uint32_t count = 0;
};

// Calls take(creator, name) for each item in file order. Throws CArchiveException naming the
// file when the data runs out before the count is reached or a length cannot be right, so a
// truncated file is never taken for a shorter list.
IconListDatHeader
ReadIconListDat(std::span<const std::uint8_t> bytes, const std::string& fileName,
                const std::function<void(std::uint32_t creator, std::string&& name)>& take);

// Builds iconList.dat in memory: the header for the given item count, then each item written.
class CIconListDatWriter {
public:
    CIconListDatWriter(const std::string& storedFileName, std::uint32_t count);
    void Write(std::uint32_t creator, const std::string& name);
    const std::vector<std::uint8_t>& Bytes() const { return m_archive.Bytes(); }

private:
    CArchiveWriter m_archive;
};
