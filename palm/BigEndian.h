#pragma once

#include <cstdint>

#include "palm/CByteReader.h"
#include "palm/CByteWriter.h"

// Big-endian numbers, most significant byte first: handheld data (database files, records,
// remote-call blocks) and the HotSync network protocols.

// Numbers at a position already checked to be inside the bytes.
constexpr std::uint16_t LoadBe16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>((p[0] << 8) | p[1]);
}
constexpr std::uint32_t LoadBe32(const std::uint8_t* p) {
    return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
           (static_cast<std::uint32_t>(p[2]) << 8) | static_cast<std::uint32_t>(p[3]);
}
constexpr void StoreBe16(std::uint8_t* p, std::uint16_t value) {
    p[0] = static_cast<std::uint8_t>(value >> 8);
    p[1] = static_cast<std::uint8_t>(value);
}
constexpr void StoreBe32(std::uint8_t* p, std::uint32_t value) {
    StoreBe16(p, static_cast<std::uint16_t>(value >> 16));
    StoreBe16(p + 2, static_cast<std::uint16_t>(value));
}

// Reads big-endian fields in order; see CByteReader for the checks.
class CBigEndianReader : public CByteReader {
public:
    using CByteReader::CByteReader;

    std::uint8_t ReadByte() { return *Take(1, "a byte field"); }
    std::uint16_t ReadWord() { return LoadBe16(Take(2, "a 16-bit field")); }
    std::uint32_t ReadDword() { return LoadBe32(Take(4, "a 32-bit field")); }
};

// Collects big-endian fields.
class CBigEndianWriter : public CByteWriter {
public:
    void WriteWord(std::uint16_t value) { StoreBe16(Append(2), value); }
    void WriteDword(std::uint32_t value) { StoreBe32(Append(4), value); }
};
