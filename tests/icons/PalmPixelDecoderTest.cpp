#include "conduit/icons/PalmPixelDecoder.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

struct DecodeCase {
    const char* name;
    std::uint8_t type;
    std::size_t rowBytes;
    std::size_t rows;
    std::vector<std::uint8_t> in;
    std::vector<std::uint8_t> expected; // empty: the data runs out
    std::size_t consumed = 0;
};

class PalmPixelDecoderTest : public testing::TestWithParam<DecodeCase> {};

TEST_P(PalmPixelDecoderTest, Decodes) {
    const DecodeCase& c = GetParam();
    std::vector<std::uint8_t> out(c.rowBytes * c.rows, 0);
    CByteCursor in(c.in);
    const bool decoded = DecodePalmPixels(c.type, in, c.rowBytes, c.rows, out);
    ASSERT_EQ(decoded, !c.expected.empty());
    if (decoded) {
        EXPECT_EQ(out, c.expected);
        EXPECT_EQ(in.Position(), c.consumed);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, PalmPixelDecoderTest,
    testing::Values(
        // The next row starts right after the four bytes of the first.
        DecodeCase{"PackBitsRunThenLiteral",
                   kCompressionPackBits,
                   4,
                   2,
                   {0xFE, 0x07, 0x00, 0x05, 0x02, 0x01, 0x02, 0x03, 0xFF, 0x09},
                   {0x07, 0x07, 0x07, 0x05, 0x01, 0x02, 0x03, 0x09},
                   10},
        DecodeCase{"PackBitsRunCutAtRowEnd",
                   kCompressionPackBits,
                   2,
                   2,
                   {0xFB, 0x07, 0x01, 0x08, 0x09},
                   {0x07, 0x07, 0x08, 0x09},
                   5},
        DecodeCase{"PackBitsEndsEarly", kCompressionPackBits, 4, 1, {0x03, 0x01, 0x02}, {}},
        DecodeCase{"PackBitsRunWithoutByte", kCompressionPackBits, 4, 1, {0xFE}, {}},
        DecodeCase{"RleCountThenByte",
                   kCompressionRle,
                   4,
                   2,
                   {0x03, 0xAA, 0x01, 0x55, 0x04, 0x11},
                   {0xAA, 0xAA, 0xAA, 0x55, 0x11, 0x11, 0x11, 0x11},
                   6},
        DecodeCase{"RleRunCutAtRowEnd",
                   kCompressionRle,
                   2,
                   2,
                   {0x09, 0xAA, 0x00, 0x33, 0x02, 0xBB},
                   {0xAA, 0xAA, 0xBB, 0xBB},
                   6},
        DecodeCase{"RleEndsEarly", kCompressionRle, 4, 1, {0x02, 0xAA, 0x02}, {}},
        // Row 2 keeps bytes 0 and 2 of row 1; byte 8 of a row comes under a second flag byte.
        DecodeCase{"ScanLineRepeatsTheRowAbove",
                   kCompressionScanLine,
                   9,
                   2,
                   {0xFF, 1, 2, 3, 4, 5, 6, 7, 8, 0x80, 9, 0x50, 0x22, 0x44, 0x00},
                   {1, 2, 3, 4, 5, 6, 7, 8, 9, 1, 0x22, 3, 0x44, 5, 6, 7, 8, 9},
                   15},
        DecodeCase{
            "ScanLineStartsFromZero", kCompressionScanLine, 2, 1, {0x40, 0x66}, {0x00, 0x66}, 2},
        DecodeCase{"ScanLineEndsEarly", kCompressionScanLine, 2, 2, {0xC0, 1, 2}, {}},
        DecodeCase{"UnknownTypeLeavesZeros", 7, 2, 1, {}, {0, 0}, 0}),
    [](const testing::TestParamInfo<DecodeCase>& info) { return info.param.name; });

} // namespace
