#pragma once

#include <cstdint>

#include "palm/CByteReader.h"
#include "palm/CByteWriter.h"

// Little-endian numbers, least significant byte first: the desktop's data files and the records
// the HotSync Manager hands a conduit.

// Numbers at a position already checked to be inside the bytes.
constexpr std::uint16_t LoadLe16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
constexpr std::uint32_t LoadLe32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(LoadLe16(p)) |
           (static_cast<std::uint32_t>(LoadLe16(p + 2)) << 16);
}
constexpr void StoreLe16(std::uint8_t* p, std::uint16_t value) {
    p[0] = static_cast<std::uint8_t>(value);
    p[1] = static_cast<std::uint8_t>(value >> 8);
}
constexpr void StoreLe32(std::uint8_t* p, std::uint32_t value) {
    StoreLe16(p, static_cast<std::uint16_t>(value));
    StoreLe16(p + 2, static_cast<std::uint16_t>(value >> 16));
}

// Reads little-endian fields in order; see CByteReader for the checks.
class CLittleEndianReader : public CByteReader {
public:
    using CByteReader::CByteReader;

    std::uint8_t ReadByte() { return *Take(1, "a byte"); }
    std::uint16_t ReadWord() { return LoadLe16(Take(2, "a 16-bit number")); }
    std::uint32_t ReadDword() { return LoadLe32(Take(4, "a 32-bit number")); }
};

// Collects little-endian fields.
class CLittleEndianWriter : public CByteWriter {
public:
    void WriteWord(std::uint16_t value) { StoreLe16(Append(2), value); }
    void WriteDword(std::uint32_t value) { StoreLe32(Append(4), value); }
};
