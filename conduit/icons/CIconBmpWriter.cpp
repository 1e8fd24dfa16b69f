#include "conduit/icons/CIconBmpWriter.h"

#include <algorithm>
#include <cstddef>
#include <span>

#include "conduit/icons/PalmSystemPalette.h"
#include "palm/BigEndian.h"
#include "palm/LittleEndian.h"

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kInfoHeaderSize = 40;

// Pixel rows packed most significant bits first, as both Palm OS and BMP keep them.
class CPackedRows {
public:
    CPackedRows(std::span<std::uint8_t> bytes, std::size_t rowBytes, unsigned pixelSize)
        : m_bytes(bytes), m_rowBytes(rowBytes), m_pixelSize(pixelSize) {}

    // Whether pixel x lies within a row's bytes.
    bool Holds(std::size_t x) const { return (x * m_pixelSize) / 8 < m_rowBytes; }
    unsigned Get(std::size_t x, std::size_t y) const {
        return (m_bytes[ByteIndex(x, y)] >> Shift(x)) & Mask();
    }
    void Set(std::size_t x, std::size_t y, unsigned value) {
        std::uint8_t& byte = m_bytes[ByteIndex(x, y)];
        byte = static_cast<std::uint8_t>((byte & ~(Mask() << Shift(x))) |
                                         ((value & Mask()) << Shift(x)));
    }

private:
    std::size_t ByteIndex(std::size_t x, std::size_t y) const {
        return y * m_rowBytes + (x * m_pixelSize) / 8;
    }
    unsigned Shift(std::size_t x) const { return 8 - m_pixelSize - (x * m_pixelSize) % 8; }
    unsigned Mask() const { return (1u << m_pixelSize) - 1; }

    std::span<std::uint8_t> m_bytes;
    std::size_t m_rowBytes;
    unsigned m_pixelSize;
};

// The member's rows as the canvas is built from them.
struct CIconRows {
    std::vector<std::uint8_t> bytes;
    std::size_t rowBytes = 0;
    std::size_t width = 0;
    std::size_t height = 0;
    unsigned pixelSize = 0;
    bool fromTwoBits = false;

    CPackedRows Packed() { return {bytes, rowBytes, pixelSize}; }
    // The pixel value the palette shows white.
    unsigned White() const { return fromTwoBits ? 1 : 0; }
};

CIconRows RowsOf(const CBitmapWorkArea& member) {
    CIconRows rows;
    rows.rowBytes = member.m_dwRowBytes;
    rows.width = member.m_dwWidth;
    rows.height = member.m_dwHeight;
    rows.pixelSize = member.m_byPixelSize;
    const std::size_t size = rows.rowBytes * rows.height;
    rows.bytes.assign(member.m_pixels.begin(),
                      member.m_pixels.begin() + static_cast<std::ptrdiff_t>(size));
    return rows;
}

// Transparent pixels take value 0, the palettes' white (also after the 2-bit conversion).
void WhitenTransparentPixels(CIconRows& rows, unsigned transparentIndex) {
    CPackedRows packed = rows.Packed();
    for (std::size_t y = 0; y < rows.height; ++y) {
        for (std::size_t x = 0; x < rows.width && packed.Holds(x); ++x) {
            if (packed.Get(x, y) == transparentIndex) {
                packed.Set(x, y, 0);
            }
        }
    }
}

// Two 2-bit bytes make one 1-bit byte: values 0 and 1 give 1 (white in the black, white
// palette), 2 and 3 give 0. A row keeps half its bytes.
void ConvertTwoBitsToOne(CIconRows& rows) {
    const std::size_t rowBytes = rows.rowBytes / 2;
    std::vector<std::uint8_t> converted(rowBytes * rows.height);
    for (std::size_t y = 0; y < rows.height; ++y) {
        for (std::size_t i = 0; i < rowBytes; ++i) {
            const std::size_t in = y * rows.rowBytes + 2 * i;
            const unsigned pixels = LoadBe16(&rows.bytes[in]);
            std::uint8_t out = 0;
            for (unsigned p = 0; p < 8; ++p) {
                const unsigned value = (pixels >> (14 - 2 * p)) & 3;
                out = static_cast<std::uint8_t>((out << 1) | (value <= 1 ? 1 : 0));
            }
            converted[y * rowBytes + i] = out;
        }
    }
    rows.bytes = std::move(converted);
    rows.rowBytes = rowBytes;
    rows.pixelSize = 1;
    rows.fromTwoBits = true;
}

// The canvas rows, top row first, each `stride` bytes: the member's rows cut or padded with
// zero bytes, white below the member and beyond its width.
std::vector<std::uint8_t> Canvas(CIconRows& rows, std::size_t side, std::size_t stride) {
    std::vector<std::uint8_t> canvas(stride * side, 0);
    const std::uint8_t below = rows.fromTwoBits ? 0xFF : 0x00;
    const std::size_t copied = std::min(rows.rowBytes, stride);
    for (std::size_t y = 0; y < side; ++y) {
        const auto out = canvas.begin() + static_cast<std::ptrdiff_t>(y * stride);
        if (y >= rows.height) {
            std::fill_n(out, stride, below);
            continue;
        }
        const auto in = rows.bytes.begin() + static_cast<std::ptrdiff_t>(y * rows.rowBytes);
        std::copy_n(in, copied, out);
    }
    CPackedRows packed(canvas, stride, rows.pixelSize);
    for (std::size_t y = 0; y < std::min(rows.height, side); ++y) {
        for (std::size_t x = rows.width; x < side; ++x) {
            packed.Set(x, y, rows.White());
        }
    }
    return canvas;
}

std::vector<std::uint32_t> Palette(const CIconRows& rows) {
    switch (rows.pixelSize) {
    case 1:
        return rows.fromTwoBits ? std::vector{kBlack, kWhite} : std::vector{kWhite, kBlack};
    case 4: {
        std::vector<std::uint32_t> palette(16, kBlack);
        std::fill_n(palette.begin(), 8, kWhite);
        return palette;
    }
    default:
        return {PalmSystemPalette().begin(), PalmSystemPalette().end()};
    }
}

void WriteHeader(CLittleEndianWriter& out, std::uint32_t side, std::uint32_t pixelSize,
                 std::uint32_t paletteEntries, std::uint32_t imageSize) {
    const std::uint32_t pixelOffset = CIconBmpWriter::kHeaderSize + 4 * paletteEntries;
    out.WriteByte('B');
    out.WriteByte('M');
    out.WriteDword(pixelOffset + imageSize);
    out.WriteWord(0);
    out.WriteWord(0);
    out.WriteDword(pixelOffset);
    out.WriteDword(kInfoHeaderSize);
    out.WriteDword(side);
    out.WriteDword(side);
    out.WriteWord(1); // planes
    out.WriteWord(static_cast<std::uint16_t>(pixelSize));
    out.WriteDword(0); // no compression
    out.WriteDword(imageSize);
    for (int unused = 0; unused < 4; ++unused) {
        out.WriteDword(0); // resolution, colours used, colours important
    }
}

} // namespace

std::vector<std::uint8_t> CIconBmpWriter::Write(const CBitmapWorkArea& member, bool large) {
    if (std::size_t{member.m_dwRowBytes} * member.m_dwHeight > kBitmapWorkAreaSize) {
        return {}; // not a work area the member parser filled
    }
    CIconRows rows = RowsOf(member);
    if (rows.pixelSize != 1 && rows.pixelSize != 2 && rows.pixelSize != 4 && rows.pixelSize != 8) {
        return {};
    }
    if (member.HasFlag(kBitmapHasTransparency)) {
        WhitenTransparentPixels(rows, member.m_byTransparentIndex);
    }
    if (rows.pixelSize == 2) {
        ConvertTwoBitsToOne(rows);
    }
    const std::size_t side = large ? kLargeCanvas : kSmallCanvas;
    const std::size_t stride = (side * rows.pixelSize + 31) / 32 * 4;
    const std::vector<std::uint8_t> canvas = Canvas(rows, side, stride);
    const std::vector<std::uint32_t> palette = Palette(rows);

    CLittleEndianWriter file;
    file.Reserve(kHeaderSize + 4 * palette.size() + canvas.size());
    WriteHeader(file, static_cast<std::uint32_t>(side), rows.pixelSize,
                static_cast<std::uint32_t>(palette.size()),
                static_cast<std::uint32_t>(canvas.size()));
    for (const std::uint32_t colour : palette) {
        file.WriteDword(colour); // blue, green, red, 0 in little-endian order
    }
    for (std::size_t y = side; y-- > 0;) {
        file.WriteBytes(std::span(canvas).subspan(y * stride, stride));
    }
    return file.Bytes();
}
