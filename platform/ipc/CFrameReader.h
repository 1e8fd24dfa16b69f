#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

// Reads a frame payload written by CFrameWriter. Every read checks what is left, so a short
// or damaged frame throws CIpcError (Malformed) instead of reading past its end.
class CFrameReader {
public:
    explicit CFrameReader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

    std::uint8_t Byte();
    std::uint32_t Dword();
    std::string String();

    // Throws unless every byte was read: a frame with trailing bytes is not the one expected.
    void ExpectEnd() const;

private:
    const std::uint8_t* Take(std::size_t count);

    std::span<const std::uint8_t> m_bytes;
    std::size_t m_pos = 0;
};
