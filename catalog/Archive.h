#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "palm/LittleEndian.h"

// The little-endian archive form shared by every desktop data file: fixed-size numbers and
// strings with a length prefix (one byte below 255; else 0xFF and 16 bits below 65534; else
// 0xFF, 0xFFFF and 32 bits), followed by the 8-bit characters without a terminator.

// A read ran past the end of the data or met a length that cannot be right. The message names
// the file and what went wrong; stores let it reach their caller.
class CArchiveException : public std::runtime_error {
public:
    CArchiveException(const std::string& fileName, const std::string& what);
};

// Reads numbers and strings from bytes held in memory. Every read checks the bytes that are
// left, so a damaged file can neither crash the reader nor make it allocate more than the
// file holds; a failed read throws CArchiveException naming the file.
class CArchiveReader : public CLittleEndianReader {
public:
    CArchiveReader(std::span<const std::uint8_t> bytes, std::string fileName);

    std::string ReadString();
    // Reads a string into out, reusing its storage.
    void ReadString(std::string& out);
    void ReadBytes(std::span<std::uint8_t> out);
    // A record count, checked against the bytes left: each of its items takes at least
    // smallestItem bytes. noun names the items in the error.
    std::uint32_t ReadCount(std::size_t smallestItem, const char* noun);
    // The next count bytes in place, checked to be there; valid while the bytes are.
    const std::uint8_t* ReadBlock(std::size_t count) { return Take(count, "a record"); }

    // Throws the archive's error for this file with the given explanation.
    [[noreturn]] void Fail(const std::string& what) const override;

private:
    [[noreturn]] void FailAtEnd(const char* what) const override;
    [[noreturn]] void Throw(const std::string& what) const;
};

// Collects the bytes of a data file in memory; the file is written whole afterwards.
class CArchiveWriter : public CLittleEndianWriter {
public:
    void WriteString(const std::string& text);
};

// Bytes that the length prefix of a string of this length takes.
std::size_t ArchiveStringPrefixSize(std::size_t length);
