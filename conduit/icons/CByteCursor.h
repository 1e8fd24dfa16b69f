#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

// Reads big-endian fields of a handheld record in order. Every read is checked against the end
// of the bytes: a read that does not fit answers false (or nothing) and leaves the cursor where
// it was.
class CByteCursor {
public:
    explicit CByteCursor(std::span<const std::uint8_t> bytes, std::size_t position = 0)
        : m_bytes(bytes), m_position(position) {}

    std::size_t Position() const { return m_position; }
    std::size_t Remaining() const {
        return m_position < m_bytes.size() ? m_bytes.size() - m_position : 0;
    }

    bool ReadByte(std::uint8_t& value);
    bool ReadWord(std::uint16_t& value);
    bool ReadLong(std::uint32_t& value);
    bool Skip(std::size_t count);
    // The next count bytes, or nothing when fewer remain.
    std::optional<std::span<const std::uint8_t>> Take(std::size_t count);

private:
    std::span<const std::uint8_t> m_bytes;
    std::size_t m_position;
};
