#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/ByteBuilder.h"

// One record of files.dat as a test writes it.
struct FilesDatRecord {
    std::uint32_t deviceId = 0;
    std::uint16_t storage = 0;
    std::uint32_t entryId = 0;
    std::uint32_t folderId = 0;
    std::uint32_t date = 0;
    std::uint32_t size = 0;
    std::string creator = "abcd";
    std::string type = "DATA";
    std::uint16_t attributes = 0;
    std::uint32_t aux = 0;
    std::uint16_t aux16 = 0;
    std::string name;
    std::string path;
    std::uint32_t flags = 0;
};

// A record of that name, folder, storage, type and size, the other fields at their defaults.
inline FilesDatRecord FileRecord(const std::string& name, std::uint32_t folder,
                                 std::uint16_t storage, const std::string& type, std::uint32_t size,
                                 std::uint16_t attributes = 0) {
    FilesDatRecord r;
    r.name = name;
    r.folderId = folder;
    r.storage = storage;
    r.type = type;
    r.size = size;
    r.attributes = attributes;
    return r;
}

inline std::uint32_t CodeNumber(const std::string& c) {
    return (std::uint32_t(std::uint8_t(c[0])) << 24) | (std::uint32_t(std::uint8_t(c[1])) << 16) |
           (std::uint32_t(std::uint8_t(c[2])) << 8) | std::uint32_t(std::uint8_t(c[3]));
}

inline std::vector<std::uint8_t> FilesDatBytes(const std::vector<FilesDatRecord>& records) {
    CByteBuilder b;
    b.Str("files.dat").U32(1).U32(static_cast<std::uint32_t>(records.size()));
    for (const FilesDatRecord& r : records) {
        b.U32(r.deviceId).U16(r.storage).U32(r.entryId).U32(r.folderId).U32(r.date).U32(r.size);
        b.U32(CodeNumber(r.creator)).U32(CodeNumber(r.type)).U16(r.attributes).U32(r.aux);
        b.U16(r.aux16).Str(r.name).Str(r.path).U32(r.flags);
    }
    return b.Bytes();
}
