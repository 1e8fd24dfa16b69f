#include "catalog/Archive.h"

#include <gtest/gtest.h>

namespace {

struct StringCase {
    std::size_t length;
    std::vector<std::uint8_t> prefix;
};

class ArchiveStringTest : public ::testing::TestWithParam<StringCase> {};

TEST_P(ArchiveStringTest, PrefixFormAndRoundTrip) {
    const StringCase& c = GetParam();
    const std::string text(c.length, 'x');
    CArchiveWriter writer;
    writer.WriteString(text);
    const auto& bytes = writer.Bytes();
    ASSERT_EQ(bytes.size(), c.prefix.size() + c.length);
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + c.prefix.size()), c.prefix);
    EXPECT_EQ(ArchiveStringPrefixSize(c.length), c.prefix.size());

    CArchiveReader reader(bytes, "test.dat");
    EXPECT_EQ(reader.ReadString(), text);
    EXPECT_EQ(reader.Remaining(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Lengths, ArchiveStringTest,
    ::testing::Values(StringCase{0, {0x00}}, StringCase{254, {0xFE}},
                      StringCase{255, {0xFF, 0xFF, 0x00}}, StringCase{65533, {0xFF, 0xFD, 0xFF}},
                      StringCase{65534, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
                      StringCase{70000, {0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}}),
    [](const auto& info) { return "Length" + std::to_string(info.param.length); });

TEST(ArchiveTest, NumbersAreLittleEndian) {
    CArchiveWriter writer;
    writer.WriteWord(0x1234);
    writer.WriteDword(0x6170706C);
    EXPECT_EQ(writer.Bytes(), (std::vector<std::uint8_t>{0x34, 0x12, 0x6C, 0x70, 0x70, 0x61}));
    CArchiveReader reader(writer.Bytes(), "x");
    EXPECT_EQ(reader.ReadWord(), 0x1234);
    EXPECT_EQ(reader.ReadDword(), 0x6170706Cu);
}

TEST(ArchiveTest, ShortDataFailsWithTheFileName) {
    // A 32-bit string length far beyond the bytes present must fail, not allocate.
    const std::vector<std::uint8_t> bytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 'a'};
    CArchiveReader reader(bytes, "files.dat");
    try {
        reader.ReadString();
        FAIL() << "expected an archive error";
    } catch (const CArchiveException& error) {
        EXPECT_NE(std::string(error.what()).find("files.dat"), std::string::npos);
    }
    CArchiveReader empty({}, "x");
    EXPECT_THROW(empty.ReadDword(), CArchiveException);
}

} // namespace
