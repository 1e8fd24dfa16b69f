#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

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
// file holds.
inline std::uint16_t WordAt(const std::uint8_t* p);
inline std::uint32_t DwordAt(const std::uint8_t* p);

class CArchiveReader {
public:
    CArchiveReader(std::span<const std::uint8_t> bytes, std::string fileName);

    std::uint8_t ReadByte() { return *Take(1, "a byte"); }
    std::uint16_t ReadWord();
    std::uint32_t ReadDword();
    std::string ReadString();
    // Reads a string into out, reusing its storage.
    void ReadString(std::string& out);
    void ReadBytes(std::span<std::uint8_t> out);
    // A record count, checked against the bytes left: each of its items takes at least
    // smallestItem bytes. noun names the items in the error.
    std::uint32_t ReadCount(std::size_t smallestItem, const char* noun);
    // The next count bytes in place, checked to be there; valid while the bytes are.
    const std::uint8_t* ReadBlock(std::size_t count) { return Take(count, "a record"); }

    std::size_t Remaining() const { return m_bytes.size() - m_pos; }
    const std::string& FileName() const { return m_fileName; }

    // Throws the archive's error for this file with the given explanation.
    [[noreturn]] void Fail(const std::string& what) const;

private:
    const std::uint8_t* Take(std::size_t count, const char* what) {
        if (count > Remaining()) {
            FailAtEnd(what);
        }
        const std::uint8_t* start = m_bytes.data() + m_pos;
        m_pos += count;
        return start;
    }
    [[noreturn]] void FailAtEnd(const char* what) const;

    std::span<const std::uint8_t> m_bytes;
    std::size_t m_pos = 0;
    std::string m_fileName;
};

// Collects the bytes of a data file in memory; the file is written whole afterwards.
class CArchiveWriter {
public:
    void WriteByte(std::uint8_t value);
    void WriteWord(std::uint16_t value);
    void WriteDword(std::uint32_t value);
    void WriteString(const std::string& text);
    void WriteBytes(std::span<const std::uint8_t> bytes);

    const std::vector<std::uint8_t>& Bytes() const { return m_bytes; }
    void Reserve(std::size_t count) { m_bytes.reserve(count); }

private:
    std::vector<std::uint8_t> m_bytes;
};

// Bytes that the length prefix of a string of this length takes.
std::size_t ArchiveStringPrefixSize(std::size_t length);

// Little-endian numbers at a position in a block already checked to be long enough.
inline std::uint16_t WordAt(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
inline std::uint32_t DwordAt(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

inline std::uint16_t CArchiveReader::ReadWord() {
    return WordAt(Take(2, "a 16-bit number"));
}
inline std::uint32_t CArchiveReader::ReadDword() {
    return DwordAt(Take(4, "a 32-bit number"));
}
