#include "handheld/pdb/CBigEndianReader.h"

#include <algorithm>

#include "handheld/pdb/CPalmFileError.h"

CBigEndianReader::CBigEndianReader(std::span<const std::uint8_t> bytes, std::string sourceName)
    : m_bytes(bytes), m_sourceName(std::move(sourceName)) {}

const std::uint8_t* CBigEndianReader::Take(std::size_t count, const char* what) {
    if (count > Remaining()) {
        Fail(std::string("ends inside ") + what + " at byte " + std::to_string(m_pos));
    }
    const std::uint8_t* start = m_bytes.data() + m_pos;
    m_pos += count;
    return start;
}

std::uint8_t CBigEndianReader::ReadByte() {
    return *Take(1, "a byte field");
}

std::uint16_t CBigEndianReader::ReadWord() {
    const std::uint8_t* p = Take(2, "a 16-bit field");
    return static_cast<std::uint16_t>((p[0] << 8) | p[1]);
}

std::uint32_t CBigEndianReader::ReadDword() {
    const std::uint8_t* p = Take(4, "a 32-bit field");
    return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
           (static_cast<std::uint32_t>(p[2]) << 8) | p[3];
}

std::vector<std::uint8_t> CBigEndianReader::ReadBytes(std::size_t count) {
    const std::uint8_t* p = Take(count, "a block of bytes");
    return {p, p + count};
}

std::string CBigEndianReader::ReadFixedText(std::size_t fieldSize) {
    const std::uint8_t* p = Take(fieldSize, "a text field");
    const std::uint8_t* end = std::find(p, p + fieldSize, 0);
    return {p, end};
}

std::string CBigEndianReader::ReadText() {
    const auto rest = m_bytes.subspan(m_pos);
    const auto nul = std::find(rest.begin(), rest.end(), 0);
    if (nul == rest.end()) {
        Fail("text at byte " + std::to_string(m_pos) + " has no terminating NUL");
    }
    std::string text(rest.begin(), nul);
    m_pos += text.size() + 1;
    return text;
}

void CBigEndianReader::Skip(std::size_t count) {
    Take(count, "skipped bytes");
}

void CBigEndianReader::Seek(std::size_t position) {
    if (position > m_bytes.size()) {
        Fail("position " + std::to_string(position) + " is beyond the end (" +
             std::to_string(m_bytes.size()) + " bytes)");
    }
    m_pos = position;
}

void CBigEndianReader::Fail(const std::string& what) const {
    throw CPalmFileError(m_sourceName, what);
}
