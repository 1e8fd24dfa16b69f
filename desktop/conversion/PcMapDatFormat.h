#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "catalog/Archive.h"

// The byte layout of pcmap.dat, little-endian:
//   header name (archive string, "pcmap.dat"), version 4 (1), count 4,
//   then count links: entry name (archive string), PC file path (archive string)
// The links follow in no particular order; a later duplicate name replaces an earlier one.
inline constexpr const char* kPcMapFileName = "pcmap.dat";
inline constexpr std::uint32_t kPcMapVersion = 1;

struct PcMapDatHeader {
    std::string name = kPcMapFileName;
    std::uint32_t version = kPcMapVersion;
    std::uint32_t count = 0;
};

// Calls take(name, path) for each link in file order and returns the header. Neither the
// header name nor the version is checked. Throws CArchiveException naming the file when the
// data ends before the header or the count's links are complete, after handing over every link
// read before the damage.
PcMapDatHeader
ReadPcMapDat(std::span<const std::uint8_t> bytes, const std::string& fileName,
             const std::function<void(std::string&& name, std::string&& path)>& take);

// Builds pcmap.dat in memory: the header for the given count, then each link written.
class CPcMapDatWriter {
public:
    CPcMapDatWriter(const std::string& headerName, std::uint32_t count);
    void Write(const std::string& name, const std::string& path);
    const std::vector<std::uint8_t>& Bytes() const { return m_archive.Bytes(); }

private:
    CArchiveWriter m_archive;
};
