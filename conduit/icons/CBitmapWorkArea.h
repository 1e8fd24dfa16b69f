#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// Pixel data of one member never exceeds this: row bytes × height must fit.
inline constexpr std::size_t kBitmapWorkAreaSize = 10240;

// Bits of the work area's flag word (decoded from the member header's first flag byte; bits 8
// to 15 hold the header's second flag byte as it stands).
inline constexpr std::uint16_t kBitmapCompressed = 0x0001;
inline constexpr std::uint16_t kBitmapHasColourTable = 0x0002;
inline constexpr std::uint16_t kBitmapHasTransparency = 0x0004;
inline constexpr std::uint16_t kBitmapIndirect = 0x0008;

// One member of a Palm OS bitmap family (versions 0 to 2) as parsed: its header fields and its
// pixel rows, decompressed, row bytes apart, top row first.
struct CBitmapWorkArea {
    std::uint32_t m_dwWidth = 0;
    std::uint32_t m_dwHeight = 0;
    std::uint32_t m_dwRowBytes = 0;
    std::uint16_t m_wFlags = 0;
    std::uint8_t m_byPixelSize = 0; // bits per pixel, worked out for version 0 members
    std::uint8_t m_byVersion = 0;
    std::uint16_t m_wNextOffset = 0; // in 4-byte units from the member's start; 0 = last
    std::uint8_t m_byTransparentIndex = 0;
    std::uint8_t m_byCompressionType = 0;
    std::array<std::uint8_t, kBitmapWorkAreaSize> m_pixels{};

    bool HasFlag(std::uint16_t flag) const { return (m_wFlags & flag) != 0; }
};
