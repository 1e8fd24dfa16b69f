#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "conduit/icons/ISyncLogSink.h"

// Palm OS bitmap members written byte by byte from the header layout (big-endian), so the
// tests do not lean on the parser they test.
struct MemberSpec {
    std::uint16_t width = 16;
    std::uint16_t height = 16;
    std::uint16_t rowBytes = 2;
    std::uint16_t flags = 0; // header form: 0x8000 compressed, 0x4000 colour table, ...
    std::uint8_t pixelSize = 1;
    std::uint8_t version = 1;
    std::uint16_t nextOffset = 0; // filled in by PalmFamily
    std::uint8_t transparentIndex = 0;
    std::uint8_t compressionType = 0;
    std::vector<std::uint8_t> data; // what follows the header; zero rows when empty

    // A member of width × height at that depth, rows at the smallest even row bytes, with
    // zero pixels.
    static MemberSpec Plain(std::uint16_t width, std::uint16_t height, std::uint8_t pixelSize);
};

inline void AppendBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8) {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

std::vector<std::uint8_t> PalmMember(const MemberSpec& spec);

// A little-endian number of 2 or 4 bytes in a BMP file.
inline std::uint32_t LittleEndian(const std::vector<std::uint8_t>& bytes, std::size_t at,
                                  int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) {
        value = (value << 8) | bytes.at(at + static_cast<std::size_t>(i));
    }
    return value;
}

// The members one after another, each padded to 4 bytes and pointing at the next.
std::vector<std::uint8_t> PalmFamily(std::vector<MemberSpec> members);

// An OVIconTemp record: creator, size flag, NUL-terminated name, then the icon bytes.
std::vector<std::uint8_t> IconTempRecord(std::uint32_t creator, std::uint32_t size,
                                         const std::string& name,
                                         const std::vector<std::uint8_t>& icon);

// Collects the sync-log lines.
class CLogLines : public ISyncLogSink {
public:
    void AddLine(const std::string& text) override { m_lines.push_back(text); }
    std::vector<std::string> m_lines;
};
