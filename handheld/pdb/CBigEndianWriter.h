#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Collects handheld data (database files, records, remote-call blocks) with big-endian numbers.
class CBigEndianWriter {
public:
    void WriteByte(std::uint8_t value);
    void WriteWord(std::uint16_t value);
    void WriteDword(std::uint32_t value);
    void WriteBytes(std::span<const std::uint8_t> bytes);
    // The text cut or NUL-padded to exactly fieldSize bytes.
    void WriteFixedText(const std::string& text, std::size_t fieldSize);
    // The text and a terminating NUL.
    void WriteText(const std::string& text);
    void WriteZeros(std::size_t count);
    // Zero bytes up to the given total size (nothing when already that long).
    void PadTo(std::size_t size);

    std::size_t Size() const { return m_bytes.size(); }
    const std::vector<std::uint8_t>& Bytes() const { return m_bytes; }
    std::vector<std::uint8_t> Take() { return std::move(m_bytes); }

private:
    std::vector<std::uint8_t> m_bytes;
};
