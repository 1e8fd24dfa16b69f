#include "conduit/icons/CIconBmpWriter.h"

#include <gtest/gtest.h>

#include "catalog/BmpReader.h"
#include "conduit/icons/CBitmapMemberParser.h"
#include "conduit/icons/PalmSystemPalette.h"
#include "tests/icons/PalmBitmapFixture.h"

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr std::uint32_t kBlack = 0xFF000000;

// The BMP of a member given by its header and rows.
std::vector<std::uint8_t> BmpOf(const MemberSpec& spec, bool large) {
    CBitmapWorkArea area;
    EXPECT_TRUE(CBitmapMemberParser::Parse(PalmMember(spec), 0, area));
    return CIconBmpWriter::Write(area, large);
}

TEST(CIconBmpWriterTest, LargeEightBitIconOf22PixelsBecomes32By32) {
    MemberSpec spec = MemberSpec::Plain(22, 22, 8);
    spec.data.assign(22 * 22, 0xE6); // black
    spec.data[0] = 5;
    const auto bmp = BmpOf(spec, true);
    ASSERT_EQ(bmp.size(), 1078u + 1024u);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
    const std::vector<std::pair<std::size_t, std::uint32_t>> fields = {
        {2, 2102}, {10, 1078}, {14, 40}, {18, 32}, {22, 32}, {34, 1024}};
    for (const auto& [at, value] : fields) {
        EXPECT_EQ(LittleEndian(bmp, at, 4), value) << "field at " << at;
    }
    EXPECT_EQ(LittleEndian(bmp, 26, 2), 1u); // planes
    EXPECT_EQ(LittleEndian(bmp, 28, 2), 8u); // bits per pixel
    EXPECT_EQ(LittleEndian(bmp, 30, 4), 0u); // no compression
    for (std::size_t at = 38; at < 54; ++at) {
        EXPECT_EQ(bmp[at], 0) << at;
    }
    const CDib dib = ReadBmp(bmp);
    ASSERT_EQ(dib.Width(), 32);
    EXPECT_EQ(dib.PixelAt(0, 0), 0xFF000000 | PalmSystemPalette()[5]);
    EXPECT_EQ(dib.PixelAt(21, 21), kBlack);
    EXPECT_EQ(dib.PixelAt(22, 0), kWhite); // beyond the member
    EXPECT_EQ(dib.PixelAt(0, 22), kWhite);
}

TEST(CIconBmpWriterTest, SystemPaletteEntries) {
    const std::vector<std::pair<std::size_t, std::uint32_t>> entries = {
        {0, 0xFFFFFF},   {1, 0xFFCCFF},   {6, 0xFFFFCC},   {18, 0xCCFFFF},  {107, 0x000099},
        {108, 0xFFFF66}, {214, 0x003300}, {215, 0x111111}, {224, 0xEEEEEE}, {225, 0xC0C0C0},
        {226, 0x800000}, {229, 0x008080}, {230, 0x000000}, {255, 0x000000}};
    const auto bmp = BmpOf(MemberSpec::Plain(16, 16, 8), false);
    for (const auto& [index, colour] : entries) {
        EXPECT_EQ(PalmSystemPalette()[index], colour) << index;
        EXPECT_EQ(LittleEndian(bmp, 54 + 4 * index, 4), colour) << index;
    }
}

struct CanvasCase {
    const char* name;
    MemberSpec spec;
    bool large;
    int bitsPerPixel;
    std::vector<std::uint32_t> palette;
    // Expected canvas: one character a pixel, '#' black, '.' white; rows top first.
    std::vector<std::string> rows;
};

// A member of the given depth whose rows are given one character per pixel value (hex digit).
MemberSpec FromDigits(std::uint8_t pixelSize, const std::vector<std::string>& rows,
                      std::uint16_t flags = 0, std::uint8_t transparent = 0) {
    MemberSpec spec = MemberSpec::Plain(static_cast<std::uint16_t>(rows[0].size()),
                                        static_cast<std::uint16_t>(rows.size()), pixelSize);
    spec.flags = flags;
    spec.transparentIndex = transparent;
    spec.data.assign(std::size_t{spec.rowBytes} * spec.height, 0);
    for (std::size_t y = 0; y < rows.size(); ++y) {
        for (std::size_t x = 0; x < rows[y].size(); ++x) {
            const unsigned value = std::stoul(std::string(1, rows[y][x]), nullptr, 16);
            const std::size_t bit = x * pixelSize;
            spec.data[y * spec.rowBytes + bit / 8] |=
                static_cast<std::uint8_t>(value << (8 - pixelSize - bit % 8));
        }
    }
    return spec;
}

std::vector<std::string> Drawn(const CDib& dib) {
    std::vector<std::string> rows;
    for (int y = 0; y < dib.Height(); ++y) {
        std::string row;
        for (int x = 0; x < dib.Width(); ++x) {
            const std::uint32_t p = dib.PixelAt(x, y);
            row += p == kBlack ? '#' : p == kWhite ? '.' : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

// The expected small canvas: the given rows at the top left, white elsewhere.
std::vector<std::string> Small(std::vector<std::string> top) {
    for (auto& row : top) {
        row.resize(16, '.');
    }
    top.resize(16, std::string(16, '.'));
    return top;
}

// 15 pixels wide, every bit of both row bytes set.
MemberSpec With15Columns() {
    MemberSpec spec = MemberSpec::Plain(15, 2, 1);
    spec.data.assign(4, 0xFF);
    return spec;
}

class CanvasTest : public testing::TestWithParam<CanvasCase> {};

TEST_P(CanvasTest, DrawsTheMember) {
    const CanvasCase& c = GetParam();
    const auto bmp = BmpOf(c.spec, c.large);
    ASSERT_FALSE(bmp.empty());
    EXPECT_EQ(static_cast<int>(LittleEndian(bmp, 28, 2)), c.bitsPerPixel);
    for (std::size_t i = 0; i < c.palette.size(); ++i) {
        EXPECT_EQ(LittleEndian(bmp, 54 + 4 * i, 4), c.palette[i]) << "palette entry " << i;
    }
    EXPECT_EQ(Drawn(ReadBmp(bmp)), c.rows);
}

INSTANTIATE_TEST_SUITE_P(
    Members, CanvasTest,
    testing::Values(CanvasCase{"OneBit",
                               FromDigits(1, {"101", "011"}),
                               false,
                               1,
                               {0xFFFFFF, 0},
                               Small({"#.#", ".##"})},
                    // Bits the member leaves set beyond its width do not show.
                    CanvasCase{"OneBitBeyondWidthIsWhite",
                               With15Columns(),
                               false,
                               1,
                               {0xFFFFFF, 0},
                               Small({"###############", "###############"})},
                    CanvasCase{"TwoBitsToOneBit",
                               FromDigits(2, {"0123", "3210"}),
                               false,
                               1,
                               {0, 0xFFFFFF},
                               Small({"..##", "##.."})},
                    CanvasCase{"FourBitsHalfWhiteHalfBlack",
                               FromDigits(4, {"0178F"}),
                               false,
                               4,
                               {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF,
                                0xFFFFFF, 0xFFFFFF, 0, 0, 0, 0, 0, 0, 0, 0},
                               Small({"...##"})},
                    CanvasCase{"OneBitTransparentBlackShowsWhite",
                               FromDigits(1, {"101"}, 0x2000, 1),
                               false,
                               1,
                               {0xFFFFFF, 0},
                               Small({"..."})},
                    CanvasCase{"TwoBitTransparentDarkGreyShowsWhite",
                               FromDigits(2, {"0123"}, 0x2000, 2),
                               false,
                               1,
                               {0, 0xFFFFFF},
                               Small({"...#"})},
                    CanvasCase{"FourBitTransparentNine",
                               FromDigits(4, {"89A"}, 0x2000, 9),
                               false,
                               4,
                               {},
                               Small({"#.#"})},
                    CanvasCase{"TransparencyNeedsItsFlag",
                               FromDigits(1, {"101"}, 0, 1),
                               false,
                               1,
                               {},
                               Small({"#.#"})}),
    [](const testing::TestParamInfo<CanvasCase>& info) { return info.param.name; });

TEST(CIconBmpWriterTest, EightBitTransparentIndexBecomesWhite) {
    MemberSpec spec = MemberSpec::Plain(4, 1, 8);
    spec.flags = 0x2000;
    spec.transparentIndex = 0xD2;
    spec.data = {0xD2, 0xE6, 0xD2, 0x05};
    const CDib dib = ReadBmp(BmpOf(spec, false));
    EXPECT_EQ(dib.PixelAt(0, 0), kWhite);
    EXPECT_EQ(dib.PixelAt(1, 0), kBlack);
    EXPECT_EQ(dib.PixelAt(2, 0), kWhite);
    EXPECT_EQ(dib.PixelAt(3, 0), 0xFF000000 | PalmSystemPalette()[5]);
}

TEST(CIconBmpWriterTest, MemberLargerThanTheCanvasIsCut) {
    MemberSpec spec = MemberSpec::Plain(32, 32, 8);
    spec.rowBytes = 40; // longer rows than the pixels need
    spec.data.assign(40 * 32, 0);
    spec.data[15] = 0xE6;      // row 0, last column that shows
    spec.data[16] = 0xE6;      // beyond the small canvas
    spec.data[15 * 40] = 0xE6; // row 15, first column
    const auto bmp = BmpOf(spec, false);
    ASSERT_EQ(bmp.size(), 1078u + 256u);
    const CDib dib = ReadBmp(bmp);
    ASSERT_EQ(dib.Width(), 16);
    EXPECT_EQ(dib.PixelAt(15, 0), kBlack);
    EXPECT_EQ(dib.PixelAt(14, 0), kWhite);
    EXPECT_EQ(dib.PixelAt(0, 15), kBlack);
}

TEST(CIconBmpWriterTest, SixteenBitsHasNoBmpForm) {
    CBitmapWorkArea area;
    ASSERT_TRUE(CBitmapMemberParser::Parse(PalmMember(MemberSpec::Plain(16, 16, 16)), 0, area));
    EXPECT_TRUE(CIconBmpWriter::Write(area, true).empty());
}

} // namespace
