#include "catalog/BmpReader.h"

#include <array>
#include <bit>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <vector>

#include "catalog/DataFile.h"
#include "palm/LittleEndian.h"

namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kInfoWithAlphaMaskSize = 56; // headers this long hold an alpha mask
constexpr std::uint32_t kCompressionNone = 0;        // BI_RGB
constexpr std::uint32_t kCompressionBitFields = 3;   // BI_BITFIELDS
constexpr std::uint32_t kOpaque = 0xFF000000;
// The largest file a bitmap of the largest accepted size can need, with room for the largest
// header and palette.
constexpr std::uintmax_t kMaxFileSize = std::uintmax_t{kBmpMaxSide} * kBmpMaxSide * 4 + 64 * 1024;

// One colour channel of a 16- or 32-bit pixel: where its bits are and how many there are.
struct Channel {
    std::uint32_t mask = 0;
    int shift = 0;
    int bits = 0;

    // Nothing for a mask whose bits are not one run.
    static std::optional<Channel> FromMask(std::uint32_t mask) {
        Channel c;
        c.mask = mask;
        if (mask == 0) {
            return c;
        }
        c.shift = std::countr_zero(mask);
        const std::uint32_t run = mask >> c.shift;
        c.bits = std::popcount(run);
        if ((run & (run + 1)) != 0) {
            return std::nullopt;
        }
        return c;
    }

    // The channel's value scaled to 0..255; absent channels read as `absent`.
    std::uint32_t Extract(std::uint32_t pixel, std::uint32_t absent) const {
        if (mask == 0) {
            return absent;
        }
        const std::uint64_t max = (std::uint64_t{1} << bits) - 1;
        const std::uint64_t value = (pixel & mask) >> shift;
        return static_cast<std::uint32_t>((value * 255 + max / 2) / max);
    }
};

struct Layout {
    int width = 0;
    int height = 0;
    bool topDown = false;
    int bitCount = 0;
    std::size_t pixelOffset = 0;
    std::size_t stride = 0;
    std::vector<std::uint32_t> palette;
    std::array<Channel, 4> channels; // red, green, blue, alpha
};

bool IsSupportedBitCount(int bitCount) {
    return bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 16 || bitCount == 24 ||
           bitCount == 32;
}

bool ReadMasks(std::span<const std::uint8_t> bytes, std::uint32_t infoSize,
               std::uint32_t compression, Layout& layout) {
    std::array<std::uint32_t, 4> masks{};
    if (compression == kCompressionNone) {
        masks = layout.bitCount == 16 ? std::array<std::uint32_t, 4>{0x7C00, 0x03E0, 0x001F, 0}
                                      : std::array<std::uint32_t, 4>{0xFF0000, 0xFF00, 0xFF, 0};
    } else {
        // The masks follow the first 40 header bytes: after a 40-byte header, inside a longer one.
        const std::size_t at = kFileHeaderSize + kInfoHeaderSize;
        if (at + 12 > bytes.size()) {
            return false;
        }
        for (std::size_t i = 0; i < 3; ++i) {
            masks[i] = LoadLe32(&bytes[at + 4 * i]);
        }
        if (infoSize >= kInfoWithAlphaMaskSize) {
            masks[3] = LoadLe32(&bytes[at + 12]);
        }
    }
    for (std::size_t i = 0; i < masks.size(); ++i) {
        const auto channel = Channel::FromMask(masks[i]);
        if (!channel) {
            return false;
        }
        layout.channels[i] = *channel;
    }
    return true;
}

bool ReadPalette(std::span<const std::uint8_t> bytes, std::uint32_t infoSize,
                 std::uint32_t colorsUsed, Layout& layout) {
    const std::uint32_t most = std::uint32_t{1} << layout.bitCount;
    const std::uint32_t count = colorsUsed == 0 || colorsUsed > most ? most : colorsUsed;
    const std::size_t at = kFileHeaderSize + infoSize;
    if (at + std::size_t{count} * 4 > bytes.size()) {
        return false;
    }
    layout.palette.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t entry = at + std::size_t{i} * 4; // blue, green, red, unused
        layout.palette.push_back(kOpaque | (std::uint32_t{bytes[entry + 2]} << 16) |
                                 (std::uint32_t{bytes[entry + 1]} << 8) | bytes[entry]);
    }
    return true;
}

// Palette or colour masks, as the pixel size needs them.
bool ReadColours(std::span<const std::uint8_t> bytes, std::uint32_t infoSize, Layout& layout) {
    const std::uint32_t compression = LoadLe32(&bytes[30]);
    if (layout.bitCount == 16 || layout.bitCount == 32) {
        return (compression == kCompressionNone || compression == kCompressionBitFields) &&
               ReadMasks(bytes, infoSize, compression, layout);
    }
    if (compression != kCompressionNone) {
        return false;
    }
    return layout.bitCount == 24 || ReadPalette(bytes, infoSize, LoadLe32(&bytes[46]), layout);
}

// Where the rows are; false when they do not all lie inside the bytes.
bool PlacePixels(std::span<const std::uint8_t> bytes, std::uint32_t infoSize, Layout& layout) {
    layout.pixelOffset = LoadLe32(&bytes[10]);
    const std::size_t rowBits = std::size_t(layout.width) * std::size_t(layout.bitCount);
    layout.stride = (rowBits + 31) / 32 * 4;
    // The last row's padding may be missing; its pixels may not.
    const std::size_t pixelBytes =
        layout.stride * std::size_t(layout.height - 1) + (rowBits + 7) / 8;
    return layout.pixelOffset >= kFileHeaderSize + infoSize && layout.pixelOffset <= bytes.size() &&
           pixelBytes <= bytes.size() - layout.pixelOffset;
}

// The image's geometry and colour decoding, or nothing when the headers are not a bitmap
// the reader accepts or point outside the bytes.
std::optional<Layout> ReadLayout(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < kFileHeaderSize + kInfoHeaderSize || bytes[0] != 'B' || bytes[1] != 'M') {
        return std::nullopt;
    }
    const std::uint32_t infoSize = LoadLe32(&bytes[14]);
    if (infoSize < kInfoHeaderSize || infoSize > bytes.size() - kFileHeaderSize) {
        return std::nullopt;
    }
    const auto width = static_cast<std::int32_t>(LoadLe32(&bytes[18]));
    const std::int64_t height = static_cast<std::int32_t>(LoadLe32(&bytes[22]));
    const std::int64_t rows = height < 0 ? -height : height;
    Layout layout;
    layout.bitCount = LoadLe16(&bytes[28]);
    if (width <= 0 || width > kBmpMaxSide || rows == 0 || rows > kBmpMaxSide ||
        LoadLe16(&bytes[26]) != 1 || !IsSupportedBitCount(layout.bitCount)) {
        return std::nullopt;
    }
    layout.width = width;
    layout.height = static_cast<int>(rows);
    layout.topDown = height < 0;
    if (!ReadColours(bytes, infoSize, layout) || !PlacePixels(bytes, infoSize, layout)) {
        return std::nullopt;
    }
    return layout;
}

std::uint32_t PixelOfRow(const Layout& layout, const std::uint8_t* row, int x) {
    const std::size_t at = static_cast<std::size_t>(x);
    switch (layout.bitCount) {
    case 24:
        return kOpaque | (std::uint32_t{row[3 * at + 2]} << 16) |
               (std::uint32_t{row[3 * at + 1]} << 8) | row[3 * at];
    case 16:
    case 32: {
        const std::uint32_t value =
            layout.bitCount == 16 ? LoadLe16(row + 2 * at) : LoadLe32(row + 4 * at);
        const auto& c = layout.channels;
        return (c[3].Extract(value, 0xFF) << 24) | (c[0].Extract(value, 0) << 16) |
               (c[1].Extract(value, 0) << 8) | c[2].Extract(value, 0);
    }
    default: {
        // Palette indexes, the leftmost pixel in the most significant bits of its byte.
        const std::size_t perByte = 8 / static_cast<std::size_t>(layout.bitCount);
        const int shift = static_cast<int>((perByte - 1 - at % perByte)) * layout.bitCount;
        const std::size_t index = (row[at / perByte] >> shift) & ((1u << layout.bitCount) - 1);
        // An index past a short palette has no colour of its own.
        return index < layout.palette.size() ? layout.palette[index] : kOpaque;
    }
    }
}

} // namespace

CDib ReadBmp(std::span<const std::uint8_t> bytes) {
    const auto layout = ReadLayout(bytes);
    if (!layout) {
        return {};
    }
    std::vector<std::uint32_t> pixels;
    pixels.reserve(std::size_t(layout->width) * std::size_t(layout->height));
    for (int y = 0; y < layout->height; ++y) {
        const int fileRow = layout->topDown ? y : layout->height - 1 - y;
        const std::uint8_t* row =
            bytes.data() + layout->pixelOffset + std::size_t(fileRow) * layout->stride;
        for (int x = 0; x < layout->width; ++x) {
            pixels.push_back(PixelOfRow(*layout, row, x));
        }
    }
    return CDib(layout->width, layout->height, std::move(pixels));
}

CDib LoadBmpFile(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error) ||
        std::filesystem::file_size(path, error) > kMaxFileSize || error) {
        return {};
    }
    const auto bytes = ReadDataFile(path);
    return bytes ? ReadBmp(*bytes) : CDib();
}
