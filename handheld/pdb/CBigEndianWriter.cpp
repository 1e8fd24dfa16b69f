#include "handheld/pdb/CBigEndianWriter.h"

#include <algorithm>

void CBigEndianWriter::WriteByte(std::uint8_t value) {
    m_bytes.push_back(value);
}

void CBigEndianWriter::WriteWord(std::uint16_t value) {
    m_bytes.push_back(static_cast<std::uint8_t>(value >> 8));
    m_bytes.push_back(static_cast<std::uint8_t>(value));
}

void CBigEndianWriter::WriteDword(std::uint32_t value) {
    WriteWord(static_cast<std::uint16_t>(value >> 16));
    WriteWord(static_cast<std::uint16_t>(value));
}

void CBigEndianWriter::WriteBytes(std::span<const std::uint8_t> bytes) {
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
}

void CBigEndianWriter::WriteFixedText(const std::string& text, std::size_t fieldSize) {
    const std::size_t kept = std::min(text.size(), fieldSize);
    m_bytes.insert(m_bytes.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(kept));
    WriteZeros(fieldSize - kept);
}

void CBigEndianWriter::WriteText(const std::string& text) {
    m_bytes.insert(m_bytes.end(), text.begin(), text.end());
    m_bytes.push_back(0);
}

void CBigEndianWriter::WriteZeros(std::size_t count) {
    m_bytes.resize(m_bytes.size() + count, 0);
}

void CBigEndianWriter::PadTo(std::size_t size) {
    if (m_bytes.size() < size) {
        m_bytes.resize(size, 0);
    }
}
