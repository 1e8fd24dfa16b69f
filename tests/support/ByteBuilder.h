#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes a data file byte by byte, the way its layout reads, independently of the product's
// writers: little-endian numbers and one-byte-prefixed short strings.
class CByteBuilder {
public:
    CByteBuilder& U8(std::uint8_t v) {
        m_bytes.push_back(v);
        return *this;
    }
    CByteBuilder& U16(std::uint16_t v) { return U8(v & 0xFF).U8(v >> 8); }
    CByteBuilder& U32(std::uint32_t v) { return U16(v & 0xFFFF).U16(v >> 16); }
    // A string below 255 characters: its length in one byte, then the characters.
    CByteBuilder& Str(const std::string& s) {
        U8(static_cast<std::uint8_t>(s.size()));
        m_bytes.insert(m_bytes.end(), s.begin(), s.end());
        return *this;
    }
    // A code given as text, stored as a little-endian 32-bit number ('appl' -> 6C 70 70 61).
    CByteBuilder& Code(const char (&c)[5]) { return U8(c[3]).U8(c[2]).U8(c[1]).U8(c[0]); }
    const std::vector<std::uint8_t>& Bytes() const { return m_bytes; }

private:
    std::vector<std::uint8_t> m_bytes;
};
