#include "conduit/icons/CBitmapMemberParser.h"

#include <cstdio>

#include "conduit/icons/CByteCursor.h"
#include "conduit/icons/PalmPixelDecoder.h"

namespace {

// The header's first flag byte, as it stands in the big-endian flag word.
constexpr std::uint16_t kHeaderCompressed = 0x8000;
constexpr std::uint16_t kHeaderHasColourTable = 0x4000;
constexpr std::uint16_t kHeaderHasTransparency = 0x2000;
constexpr std::uint16_t kHeaderIndirect = 0x1000;
constexpr std::uint8_t kDirectColourPixelSize = 16;

std::uint16_t DecodeFlags(std::uint16_t header) {
    std::uint16_t flags = static_cast<std::uint16_t>((header & 0x00FF) << 8);
    if ((header & kHeaderCompressed) != 0) {
        flags |= kBitmapCompressed;
    }
    if ((header & kHeaderHasColourTable) != 0) {
        flags |= kBitmapHasColourTable;
    }
    if ((header & kHeaderHasTransparency) != 0) {
        flags |= kBitmapHasTransparency;
    }
    if ((header & kHeaderIndirect) != 0) {
        flags |= kBitmapIndirect;
    }
    return flags;
}

bool IsKnownPixelSize(std::uint8_t bits) {
    return bits == 1 || bits == 2 || bits == 4 || bits == 8 || bits == kDirectColourPixelSize;
}

bool ReadHeader(CByteCursor& in, CBitmapWorkArea& area) {
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::uint16_t rowBytes = 0;
    std::uint16_t flags = 0;
    std::uint16_t reserved = 0;
    if (!in.ReadWord(width) || !in.ReadWord(height) || !in.ReadWord(rowBytes) ||
        !in.ReadWord(flags) || !in.ReadByte(area.m_byPixelSize) || !in.ReadByte(area.m_byVersion) ||
        !in.ReadWord(area.m_wNextOffset) || !in.ReadByte(area.m_byTransparentIndex) ||
        !in.ReadByte(area.m_byCompressionType) || !in.ReadWord(reserved)) {
        return false;
    }
    area.m_dwWidth = width;
    area.m_dwHeight = height;
    area.m_dwRowBytes = rowBytes;
    area.m_wFlags = DecodeFlags(flags);
    return width != 0 && height != 0 && rowBytes != 0;
}

bool SkipColourTable(CByteCursor& in) {
    std::uint16_t count = 0;
    return in.ReadWord(count) && in.Skip(std::size_t{count} * 4);
}

bool ReadPixels(CByteCursor& in, CBitmapWorkArea& area) {
    const std::size_t size = std::size_t{area.m_dwRowBytes} * area.m_dwHeight;
    const auto out = std::span(area.m_pixels).first(size);
    if (!area.HasFlag(kBitmapCompressed)) {
        const auto raw = in.Take(size);
        if (!raw) {
            return false;
        }
        std::copy(raw->begin(), raw->end(), out.begin());
        return true;
    }
    std::uint16_t compressedSize = 0; // counted from the record's end instead
    if (!in.ReadWord(compressedSize)) {
        return false;
    }
    if (area.m_byPixelSize == kDirectColourPixelSize) {
        return true;
    }
    return DecodePalmPixels(area.m_byCompressionType, in, area.m_dwRowBytes, area.m_dwHeight, out);
}

} // namespace

bool CBitmapMemberParser::Parse(std::span<const std::uint8_t> family, std::size_t offset,
                                CBitmapWorkArea& area) {
    area = CBitmapWorkArea{};
    if (offset >= family.size()) {
        return false;
    }
    CByteCursor in(family, offset);
    if (!ReadHeader(in, area)) {
        return false;
    }
    if (area.m_byPixelSize == 0) {
        const std::uint32_t pixelsPerRowByte = area.m_dwWidth / area.m_dwRowBytes;
        if (pixelsPerRowByte == 0) {
            return false;
        }
        area.m_byPixelSize = static_cast<std::uint8_t>(8 / pixelsPerRowByte);
    }
    if (area.HasFlag(kBitmapHasColourTable) && !SkipColourTable(in)) {
        return false;
    }
    if (!IsKnownPixelSize(area.m_byPixelSize) || area.m_dwWidth > kMaxWidth ||
        std::size_t{area.m_dwRowBytes} * area.m_dwHeight > kBitmapWorkAreaSize) {
        return false;
    }
    return ReadPixels(in, area);
}

std::string CBitmapMemberParser::LogLine(const std::string& iconName, const CBitmapWorkArea& area) {
    char fields[160];
    std::snprintf(fields, sizeof fields,
                  "; w: %d; h: %d; rb: %d; fl: %d; ps: %d; v: %d; noff: %d; tr: %d; ct: %d",
                  static_cast<int>(area.m_dwWidth), static_cast<int>(area.m_dwHeight),
                  static_cast<int>(area.m_dwRowBytes), static_cast<int>(area.m_wFlags),
                  static_cast<int>(area.m_byPixelSize), static_cast<int>(area.m_byVersion),
                  static_cast<int>(area.m_wNextOffset), static_cast<int>(area.m_byTransparentIndex),
                  static_cast<int>(area.m_byCompressionType));
    return iconName + fields;
}
