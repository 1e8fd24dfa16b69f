// Palm bitmaps made by netpbm's pnmtopalm, converted here, and compared pixel by pixel with
// what netpbm's palmtopnm reads from the same bytes; the BMP files must read the same in
// netpbm's bmptopnm and in the catalog's own reader.
#include <gtest/gtest.h>
#include <sstream>
#include <tuple>

#include "catalog/BmpReader.h"
#include "conduit/icons/CIconConverter.h"
#include "conduit/icons/PalmSystemPalette.h"
#include "tests/icons/NetpbmFixture.h"
#include "tests/icons/PalmBitmapFixture.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TempDir.h"

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kBlack = 0x000000;
// Colours of the 8-bit images, by system palette index: cube, greys, the further colours, black.
const std::vector<std::size_t> kEightBitIndexes = {0,   5,   17,  42,  107, 108, 150,
                                                   214, 215, 220, 225, 229, 255};
constexpr std::size_t kEightBitTransparent = 17;

std::string Hex(std::uint32_t value) {
    char text[8];
    std::snprintf(text, sizeof text, "%02x", static_cast<unsigned>(value & 0xFF));
    return text;
}

// The Palm pixel value the test image holds at (x, y) for a depth.
unsigned PatternValue(int depth, int x, int y) {
    const unsigned levels =
        depth == 8 ? static_cast<unsigned>(kEightBitIndexes.size()) : 1u << depth;
    return static_cast<unsigned>(x * 7 + y * 3 + x * y) % levels;
}

// A netpbm image of the pattern: PBM for 1 bit, PGM (Palm's grey order reversed) for 2 and 4,
// PPM in system palette colours for 8.
std::string PatternImage(int depth, int width, int height) {
    std::ostringstream out;
    const unsigned maxval = (1u << depth) - 1;
    out << (depth == 1 ? "P1" : depth == 8 ? "P3" : "P2") << '\n' << width << ' ' << height << '\n';
    if (depth != 1) {
        out << (depth == 8 ? 255 : maxval) << '\n';
    }
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const unsigned value = PatternValue(depth, x, y);
            if (depth == 8) {
                const std::uint32_t rgb = PalmSystemPalette()[kEightBitIndexes[value]];
                out << (rgb >> 16) << ' ' << ((rgb >> 8) & 0xFF) << ' ' << (rgb & 0xFF) << ' ';
            } else {
                out << (depth == 1 ? value : maxval - value) << ' ';
            }
        }
        out << '\n';
    }
    return out.str();
}

struct PalmCase {
    int depth;
    std::string compression; // a pnmtopalm option, or empty
    bool transparent;
    bool large;
};

// The tool's bitmap. For 1, 2 and 4 bits the transparency fields are set here: pnmtopalm
// 11.01 crashes when asked for a transparent grey bitmap.
std::vector<std::uint8_t> MakePalmBitmap(const CTempDir& dir, const PalmCase& c) {
    const int side = c.large ? 22 : 15;
    const std::string image = dir.File("image.pnm");
    const std::string text = PatternImage(c.depth, side, c.large ? side : 13);
    WriteBytes(image, {text.begin(), text.end()});
    std::vector<std::string> args = {"-depth=" + std::to_string(c.depth)};
    if (!c.compression.empty()) {
        args.push_back(c.compression);
    }
    if (c.transparent && c.depth == 8) {
        const std::uint32_t rgb = PalmSystemPalette()[kEightBitTransparent];
        args.push_back("-transparent=rgb:" + Hex(rgb >> 16) + "/" + Hex(rgb >> 8) + "/" + Hex(rgb));
    }
    args.push_back(image);
    const std::string out = CNetpbm::Run("pnmtopalm", args);
    std::vector<std::uint8_t> bitmap(out.begin(), out.end());
    if (c.transparent && c.depth != 8 && bitmap.size() > 16) {
        bitmap[6] |= 0x20;
        bitmap[9] = std::max<std::uint8_t>(bitmap[9], 2);
        bitmap[12] = 1;
    }
    return bitmap;
}

// What the icon must show for a colour palmtopnm read: the palettes of the icon files, in
// which 2-bit pixels 0 and 1 and 4-bit pixels 0 to 7 are white, and transparent ones white.
std::uint32_t ExpectedColour(const CPnmImage& palm, int depth, int x, int y,
                             std::optional<unsigned> transparentIndex) {
    const std::uint32_t read = palm.At(x, y);
    if (depth == 8) {
        const bool transparent = transparentIndex && read == PalmSystemPalette()[*transparentIndex];
        return transparent ? kWhite : read;
    }
    const unsigned levels = 1u << depth;
    const unsigned index = depth == 1 ? read
                                      : (static_cast<unsigned>(palm.maxval) - read) * (levels - 1) /
                                            static_cast<unsigned>(palm.maxval);
    if (transparentIndex && index == *transparentIndex) {
        return kWhite;
    }
    return index >= levels / 2 ? kBlack : kWhite;
}

// The BMP against palmtopnm's reading of the chosen member, and against bmptopnm's reading.
void ExpectSameIcon(const CTempDir& dir, const std::vector<std::uint8_t>& bmp,
                    const std::string& palmFile, const std::string& rendition, int depth,
                    bool large, std::optional<unsigned> transparentIndex) {
    const auto palm = CPnmImage::Parse(CNetpbm::Run("palmtopnm", {rendition, palmFile}));
    ASSERT_TRUE(palm);
    const int side = large ? 32 : 16;
    const CDib dib = ReadBmp(bmp);
    ASSERT_EQ(dib.Width(), side);
    ASSERT_EQ(dib.Height(), side);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const bool inside = x < palm->width && y < palm->height;
            const std::uint32_t expected =
                inside ? ExpectedColour(*palm, depth, x, y, transparentIndex) : kWhite;
            ASSERT_EQ(dib.PixelAt(x, y) & 0xFFFFFF, expected) << "pixel " << x << ", " << y;
        }
    }

    const std::string bmpFile = dir.File("icon.bmp");
    WriteBytes(bmpFile, bmp);
    const auto path = CNetpbm::Find("bmptopnm");
    ASSERT_TRUE(path);
    const CommandResult reading = RunCommand(*path, {"-verbose", bmpFile});
    ASSERT_EQ(reading.exitCode, 0) << reading.err;
    const std::string bits = std::to_string(depth == 2 ? 1 : depth);
    EXPECT_NE(reading.err.find("Width: " + std::to_string(side) + " pixels"), std::string::npos);
    EXPECT_NE(reading.err.find("Height: " + std::to_string(side) + " pixels"), std::string::npos);
    EXPECT_NE(reading.err.find("Bits per pixel in raster: " + bits + "\n"), std::string::npos)
        << reading.err;
    const auto shown = CPnmImage::Parse(reading.out);
    ASSERT_TRUE(shown);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const std::uint32_t p = shown->At(x, y);
            const std::uint32_t rgb = shown->colour        ? p
                                      : shown->maxval == 1 ? (p != 0 ? kBlack : kWhite)
                                                           : p * 0x010101;
            ASSERT_EQ(rgb, dib.PixelAt(x, y) & 0xFFFFFF) << "bmptopnm pixel " << x << ", " << y;
        }
    }
}

class NetpbmRoundTripTest : public testing::TestWithParam<std::tuple<int, std::string, bool>> {};

TEST_P(NetpbmRoundTripTest, IconShowsWhatPalmtopnmReads) {
    const auto& [depth, compression, transparent] = GetParam();
    for (const bool large : {true, false}) {
        SCOPED_TRACE(large ? "large" : "small");
        CTempDir dir;
        const PalmCase c{depth, compression, transparent, large};
        const auto bitmap = MakePalmBitmap(dir, c);
        ASSERT_GT(bitmap.size(), 16u);
        ASSERT_EQ(bitmap[8], depth) << "pnmtopalm made another depth";
        const std::string palmFile = dir.File("icon.palm");
        WriteBytes(palmFile, bitmap);

        CLogLines log;
        const CIconConversion result = CIconConverter::Convert(bitmap, large, "Icon", log);
        ASSERT_EQ(result.m_choice, MemberChoice::kChosen);
        std::optional<unsigned> transparentIndex;
        if (transparent) {
            transparentIndex = depth == 8 ? bitmap[12] : 1u;
            if (depth == 8) {
                ASSERT_EQ(bitmap[12], kEightBitTransparent);
            }
        }
        ExpectSameIcon(dir, result.m_bmp, palmFile, "-rendition=1", depth, large, transparentIndex);
    }
}

INSTANTIATE_TEST_SUITE_P(Tool, NetpbmRoundTripTest,
                         testing::Combine(testing::Values(1, 2, 4, 8),
                                          testing::Values("", "-scanline_compression",
                                                          "-rle_compression",
                                                          "-packbits_compression"),
                                          testing::Bool()),
                         [](const auto& info) {
                             std::string compression = std::get<1>(info.param);
                             compression = compression.empty()
                                               ? "none"
                                               : compression.substr(1, compression.find('_') - 1);
                             return std::to_string(std::get<0>(info.param)) + "bit_" + compression +
                                    (std::get<2>(info.param) ? "_transparent" : "");
                         });

// Members made one by one and joined into a family the way the handheld stores one.
TEST(NetpbmFamilyTest, ChoosesTheMemberPalmtopnmShowsAsThatRendition) {
    struct FamilyCase {
        std::vector<PalmCase> members;
        std::string rendition; // of the member chosen
        int depth;
    };
    const std::vector<FamilyCase> cases = {
        {{{1, "", false, true},
          {2, "-scanline_compression", false, true},
          {8, "-packbits_compression", true, true}},
         "-rendition=3",
         8},
        {{{1, "-rle_compression", false, true}, {2, "", false, true}}, "-rendition=1", 1},
    };
    for (const FamilyCase& c : cases) {
        CTempDir dir;
        std::vector<std::uint8_t> family;
        for (std::size_t i = 0; i < c.members.size(); ++i) {
            auto member = MakePalmBitmap(dir, c.members[i]);
            member.resize((member.size() + 3) / 4 * 4, 0);
            if (i + 1 < c.members.size()) {
                member[10] = static_cast<std::uint8_t>((member.size() / 4) >> 8);
                member[11] = static_cast<std::uint8_t>(member.size() / 4);
            }
            family.insert(family.end(), member.begin(), member.end());
        }
        const std::string palmFile = dir.File("family.palm");
        WriteBytes(palmFile, family);
        CLogLines log;
        const CIconConversion result = CIconConverter::Convert(family, true, "Icon", log);
        ASSERT_EQ(result.m_choice, MemberChoice::kChosen);
        const bool transparent = c.members[c.depth == 8 ? 2 : 0].transparent;
        std::optional<unsigned> transparentIndex;
        if (transparent) {
            transparentIndex = static_cast<unsigned>(kEightBitTransparent);
        }
        ExpectSameIcon(dir, result.m_bmp, palmFile, c.rendition, c.depth, true, transparentIndex);
    }
}

} // namespace
