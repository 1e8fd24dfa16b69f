#pragma once

#include <cstdint>
#include <vector>

// One member of a Palm OS bitmap family: an image at one colour depth.
struct CBitmapMember {
    std::uint16_t m_wWidth = 0;
    std::uint16_t m_wHeight = 0;
    std::uint8_t m_bPixelSize = 1;      // bits per pixel: 1, 2, 4 or 8
    std::vector<std::uint8_t> m_pixels; // RowBytes() x height, pixels most significant first
    bool m_bCompressed = false;         // scan-line compression
    bool m_bTransparent = false;
    std::uint8_t m_bTransparentIndex = 0;

    // Bytes of one row, rounded up to 16 bits as the handheld keeps them.
    std::uint16_t RowBytes() const;
};

// Writes a bitmap family as the handheld keeps it in a resource (such as an application's
// 'tAIB' icon): the members one after the other, each starting with the 16-byte bitmap header
// (width, height, row bytes, flags 0x8000 compressed / 0x2000 transparent, pixel size, version,
// next-member offset in 4-byte units, transparent index, compression type 0 = scan line,
// reserved), 1-bit members as version 1 and deeper ones as version 2, each member padded to 4
// bytes. Compressed pixel data starts with a 16-bit size that counts itself.
class CBitmapFamilyBuilder {
public:
    static constexpr std::size_t kHeaderSize = 16;
    static constexpr std::uint16_t kFlagCompressed = 0x8000;
    static constexpr std::uint16_t kFlagTransparent = 0x2000;

    // Members should come in ascending depth, as the handheld picks the deepest it can show.
    void Add(CBitmapMember member);
    std::vector<std::uint8_t> Build() const;

private:
    std::vector<std::uint8_t> BuildMember(const CBitmapMember& member, bool last) const;

    std::vector<CBitmapMember> m_members;
};
