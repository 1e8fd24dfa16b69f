#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "catalog/Archive.h"
#include "catalog/CFileEntry.h"

// The byte layout of files.dat, little-endian:
//   header  1 byte 9, the 9 characters "files.dat", 4 bytes version (written as 1),
//           4 bytes record count
//   record  device id 4, storage 2, entry id 4, folder id 4, date 4, size 4, creator 4,
//           type 4, attributes 2, aux 4, aux16 2, name (archive string), path (archive
//           string), flags 4 - 42 bytes plus the two strings
// The reader does not check the signature or the version, as earlier files were not checked
// either, but every count and length is checked against the bytes present.
struct FilesDatHeader {
    std::string signature;
    std::uint32_t version = 1;
    std::uint32_t count = 0;
};

inline constexpr const char* kFilesDatSignature = "files.dat";

// Reads the header and checks its count against the bytes present.
FilesDatHeader ReadFilesDatHeader(CArchiveReader& in);
// Reads the next record into the entry.
void ReadFilesDatRecord(CArchiveReader& in, CFileEntry& entry);
// Writes the entry as a record.
void WriteFilesDatRecord(CArchiveWriter& out, const CFileEntry& entry);

// Calls take(std::unique_ptr<CFileEntry>) for each record in file order; throws
// CArchiveException naming the file when the data runs out or a length cannot be right.
template <typename Take>
FilesDatHeader ReadFilesDat(std::span<const std::uint8_t> bytes, const std::string& fileName,
                            Take&& take) {
    CArchiveReader in(bytes, fileName);
    const FilesDatHeader header = ReadFilesDatHeader(in);
    for (std::uint32_t i = 0; i < header.count; ++i) {
        // Every field is read: the entry is not cleared first.
        auto entry = std::make_unique_for_overwrite<CFileEntry>();
        ReadFilesDatRecord(in, *entry);
        take(std::move(entry));
    }
    return header;
}

// Builds files.dat in memory: the header for the given record count, then each record written.
class CFilesDatWriter {
public:
    explicit CFilesDatWriter(std::uint32_t count);
    void Write(const CFileEntry& entry);
    const std::vector<std::uint8_t>& Bytes() const { return m_archive.Bytes(); }

private:
    CArchiveWriter m_archive;
};
