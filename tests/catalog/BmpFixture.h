#pragma once

#include <cstdint>
#include <vector>

#include "tests/support/ByteBuilder.h"

// A Windows BMP as a test writes it, field by field, independently of the product's reader.
struct BmpSpec {
    std::int32_t width = 0;
    std::int32_t height = 0; // negative for rows stored top row first
    std::uint16_t bitCount = 1;
    std::uint32_t compression = 0;
    std::uint32_t infoSize = 40;
    std::vector<std::uint32_t> palette; // 0x00RRGGBB, stored as blue, green, red, 0
    // Colour masks (red, green, blue[, alpha]): after a 40-byte header, else inside it.
    std::vector<std::uint32_t> masks;
    std::vector<std::vector<std::uint8_t>> rows; // in file order, without padding
};

inline std::vector<std::uint8_t> BmpBytes(const BmpSpec& s) {
    const bool masksInside = s.infoSize > 40;
    const std::uint32_t masksAfter = masksInside ? 0 : std::uint32_t(s.masks.size() * 4);
    const std::uint32_t offset = 14 + s.infoSize + masksAfter + std::uint32_t(s.palette.size() * 4);
    std::uint32_t imageSize = 0;
    for (const auto& row : s.rows) {
        imageSize += std::uint32_t((row.size() + 3) / 4 * 4);
    }
    CByteBuilder b;
    b.U8('B').U8('M').U32(offset + imageSize).U16(0).U16(0).U32(offset);
    b.U32(s.infoSize).U32(std::uint32_t(s.width)).U32(std::uint32_t(s.height)).U16(1);
    b.U16(s.bitCount).U32(s.compression).U32(imageSize).U32(2835).U32(2835);
    b.U32(std::uint32_t(s.palette.size())).U32(0);
    std::uint32_t written = 40;
    for (const std::uint32_t mask : s.masks) {
        b.U32(mask);
        written += masksInside ? 4 : 0;
    }
    for (; written < s.infoSize; ++written) {
        b.U8(0);
    }
    for (const std::uint32_t colour : s.palette) {
        b.U8(colour & 0xFF).U8((colour >> 8) & 0xFF).U8((colour >> 16) & 0xFF).U8(0);
    }
    for (const auto& row : s.rows) {
        for (const std::uint8_t byte : row) {
            b.U8(byte);
        }
        for (std::size_t pad = row.size(); pad % 4 != 0; ++pad) {
            b.U8(0);
        }
    }
    return b.Bytes();
}

// A square 24-bit bitmap of one colour (0xRRGGBB), as the conduit stores icons.
inline std::vector<std::uint8_t> OneColourBmp(int side, std::uint32_t rgb) {
    BmpSpec spec;
    spec.width = side;
    spec.height = side;
    spec.bitCount = 24;
    const std::vector<std::uint8_t> pixel{static_cast<std::uint8_t>(rgb & 0xFF),
                                          static_cast<std::uint8_t>((rgb >> 8) & 0xFF),
                                          static_cast<std::uint8_t>((rgb >> 16) & 0xFF)};
    std::vector<std::uint8_t> row;
    for (int x = 0; x < side; ++x) {
        row.insert(row.end(), pixel.begin(), pixel.end());
    }
    spec.rows.assign(static_cast<std::size_t>(side), row);
    return BmpBytes(spec);
}
