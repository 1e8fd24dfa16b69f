#include "catalog/BmpReader.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

#include "tests/catalog/BmpFixture.h"
#include "tests/support/TempDir.h"

namespace {

constexpr std::uint32_t kBlack = 0xFF000000;
constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr std::uint32_t kRed = 0xFFFF0000;
constexpr std::uint32_t kGreen = 0xFF00FF00;
constexpr std::uint32_t kBlue = 0xFF0000FF;

// Two rows of ten one-bit pixels, white and black as the conduit writes its palette; the bottom
// row comes first in the file.
BmpSpec OneBitSpec() {
    BmpSpec s;
    s.width = 10;
    s.height = 2;
    s.palette = {0xFFFFFF, 0x000000};
    s.rows = {{0x80, 0x40}, {0x00, 0xC0}}; // bottom: pixels 0 and 9; top: pixels 8 and 9
    return s;
}

// 2 × 2 true-colour pixels, bottom row first: blue, green / red, white.
BmpSpec TrueColourSpec() {
    BmpSpec s;
    s.width = 2;
    s.height = 2;
    s.bitCount = 24;
    s.rows = {{0xFF, 0, 0, 0, 0xFF, 0}, {0, 0, 0xFF, 0xFF, 0xFF, 0xFF}};
    return s;
}

std::vector<std::uint32_t> Pixels(std::initializer_list<std::uint32_t> p) {
    return p;
}

TEST(BmpReaderTest, OneBitRowsAreReadBottomUpMostSignificantBitFirst) {
    const CDib dib = ReadBmp(BmpBytes(OneBitSpec()));
    ASSERT_EQ(dib.Width(), 10);
    ASSERT_EQ(dib.Height(), 2);
    for (int x = 0; x < 10; ++x) {
        EXPECT_EQ(dib.PixelAt(x, 0), x >= 8 ? kBlack : kWhite) << x;
        EXPECT_EQ(dib.PixelAt(x, 1), x == 0 || x == 9 ? kBlack : kWhite) << x;
    }
}

TEST(BmpReaderTest, ReadsTheConduitsLargeEightBitIcon) {
    // 32 × 32, 256-entry palette: 54 + 1024 header bytes and 1024 pixel bytes.
    BmpSpec s;
    s.width = 32;
    s.height = 32;
    s.bitCount = 8;
    s.palette.assign(256, 0);
    s.palette[1] = 0x336699;
    s.palette[255] = 0xFFFFFF;
    s.rows.assign(32, std::vector<std::uint8_t>(32, 1));
    s.rows[31][0] = 255; // top left
    const auto bytes = BmpBytes(s);
    ASSERT_EQ(bytes.size(), 1078u + 1024u);
    const CDib dib = ReadBmp(bytes);
    ASSERT_EQ(dib.Width(), 32);
    EXPECT_EQ(dib.PixelAt(0, 0), kWhite);
    EXPECT_EQ(dib.PixelAt(1, 0), 0xFF336699u);
    EXPECT_EQ(dib.PixelAt(0, 31), 0xFF336699u);
}

TEST(BmpReaderTest, FourBitAndShortPalettes) {
    BmpSpec s;
    s.width = 3;
    s.height = 1;
    s.bitCount = 4;
    s.palette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
    s.rows = {{0x12, 0x90}}; // index 9 lies past the four colours
    EXPECT_EQ(ReadBmp(BmpBytes(s)).Pixels(), Pixels({kRed, kGreen, kBlack}));
}

TEST(BmpReaderTest, TrueColourBottomUpAndTopDown) {
    BmpSpec s = TrueColourSpec();
    EXPECT_EQ(ReadBmp(BmpBytes(s)).Pixels(), Pixels({kRed, kWhite, kBlue, kGreen}));
    s.height = -2;
    EXPECT_EQ(ReadBmp(BmpBytes(s)).Pixels(), Pixels({kBlue, kGreen, kRed, kWhite}));
}

TEST(BmpReaderTest, SixteenAndThirtyTwoBitsWithAndWithoutMasks) {
    BmpSpec s;
    s.width = 3;
    s.height = 1;
    s.bitCount = 16; // 5-5-5
    s.rows = {{0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x00}};
    EXPECT_EQ(ReadBmp(BmpBytes(s)).Pixels(), Pixels({kRed, kGreen, kBlue}));

    s.compression = 3; // 5-6-5 masks after a 40-byte header
    s.masks = {0xF800, 0x07E0, 0x001F};
    s.rows = {{0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00}};
    EXPECT_EQ(ReadBmp(BmpBytes(s)).Pixels(), Pixels({kRed, kGreen, kBlue}));

    BmpSpec t;
    t.width = 2;
    t.height = 1;
    t.bitCount = 32; // plain: the fourth byte is unused
    t.rows = {{0x01, 0x02, 0x03, 0x00, 0xFF, 0xFF, 0xFF, 0x7F}};
    EXPECT_EQ(ReadBmp(BmpBytes(t)).Pixels(), Pixels({0xFF030201, kWhite}));

    t.compression = 3; // a version-5 header holds the masks, alpha included
    t.infoSize = 124;
    t.masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
    EXPECT_EQ(ReadBmp(BmpBytes(t)).Pixels(), Pixels({0x00030201, 0x7FFFFFFF}));
}

TEST(BmpReaderTest, LargerHeadersAreRead) {
    for (const std::uint32_t infoSize : {52u, 56u, 108u, 124u}) {
        BmpSpec s = OneBitSpec();
        s.infoSize = infoSize;
        EXPECT_EQ(ReadBmp(BmpBytes(s)).Pixels(), ReadBmp(BmpBytes(OneBitSpec())).Pixels())
            << infoSize;
    }
}

TEST(BmpReaderTest, AnythingWrongGivesAnEmptyBitmap) {
    using Damage = std::function<void(BmpSpec&, std::vector<std::uint8_t>&)>;
    const auto header = [](std::size_t at, std::uint32_t value) -> Damage {
        return [=](BmpSpec&, std::vector<std::uint8_t>& b) {
            for (std::size_t i = 0; i < 4; ++i) {
                b[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
            }
        };
    };
    const auto spec = [](std::function<void(BmpSpec&)> change) -> Damage {
        return [=](BmpSpec& s, std::vector<std::uint8_t>& b) {
            change(s);
            b = BmpBytes(s);
        };
    };
    const std::pair<const char*, Damage> cases[] = {
        {"signature", [](BmpSpec&, auto& b) { b[0] = 'X'; }},
        {"core header", header(14, 12)},
        {"header past the end", header(14, 4000)},
        {"width 0", spec([](BmpSpec& s) { s.width = 0; })},
        {"negative width", spec([](BmpSpec& s) { s.width = -10; })},
        {"width 4097", header(18, 4097)},
        {"height 0", spec([](BmpSpec& s) { s.height = 0; })},
        {"height 4097", header(22, 4097)},
        {"height -4097", header(22, static_cast<std::uint32_t>(-4097))},
        {"lowest height", header(22, 0x80000000)},
        {"two planes", [](BmpSpec&, auto& b) { b[26] = 2; }},
        {"two bits", spec([](BmpSpec& s) { s.bitCount = 2; })},
        {"run-length", spec([](BmpSpec& s) { s.compression = 1; })},
        {"masks on a palette", spec([](BmpSpec& s) { s.compression = 3; })},
        {"pixels past the end", header(10, 1000)},
        {"pixels inside the header", header(10, 20)},
        {"palette cut short", [](BmpSpec&, auto& b) { b.resize(54 + 4); }},
        {"truncated pixel data", [](BmpSpec&, auto& b) { b.resize(b.size() - 4); }},
        {"empty", [](BmpSpec&, auto& b) { b.clear(); }},
        {"headers only", [](BmpSpec&, auto& b) { b.resize(54); }},
    };
    for (const auto& [name, damage] : cases) {
        BmpSpec s = OneBitSpec();
        auto bytes = BmpBytes(s);
        damage(s, bytes);
        const CDib dib = ReadBmp(bytes);
        EXPECT_TRUE(dib.IsEmpty()) << name;
        EXPECT_EQ(dib.Width(), 0) << name;
    }
}

TEST(BmpReaderTest, EveryCutShortFileIsRefused) {
    const auto full = BmpBytes(TrueColourSpec());
    // The last row's two padding bytes may be missing; its pixels may not.
    for (std::size_t length = 0; length < full.size() - 2; ++length) {
        EXPECT_TRUE(ReadBmp(std::span(full.data(), length)).IsEmpty()) << length;
    }
    EXPECT_EQ(ReadBmp(std::span(full.data(), full.size() - 2)).Width(), 2);
}

TEST(BmpReaderTest, FilesThatAreMissingOrNoBitmapsLoadEmpty) {
    CTempDir dir;
    WriteBytes(dir.File("icon.bmp"), BmpBytes(OneBitSpec()));
    WriteBytes(dir.File("text.bmp"), {'h', 'e', 'l', 'l', 'o'});
    std::filesystem::create_directory(dir.File("folder.bmp"));
    EXPECT_EQ(LoadBmpFile(dir.File("icon.bmp")).Width(), 10);
    EXPECT_TRUE(LoadBmpFile(dir.File("missing.bmp")).IsEmpty());
    EXPECT_TRUE(LoadBmpFile(dir.File("text.bmp")).IsEmpty());
    EXPECT_TRUE(LoadBmpFile(dir.File("folder.bmp")).IsEmpty());
}

TEST(BmpReaderTest, BitmapObjectRefusesMismatchedPixels) {
    EXPECT_TRUE(CDib(2, 2, {1, 2, 3}).IsEmpty());
    EXPECT_TRUE(CDib(0, 0, {}).IsEmpty());
    const CDib dib(2, 1, {1, 2});
    EXPECT_FALSE(dib.IsEmpty());
    EXPECT_EQ(dib.PixelAt(1, 0), 2u);
}

} // namespace
