#include "conduit/icons/CBitmapFamily.h"

#include <gtest/gtest.h>

#include "conduit/icons/CBitmapMemberParser.h"
#include "conduit/icons/CIconConverter.h"
#include "tests/icons/PalmBitmapFixture.h"

namespace {

struct ChoiceCase {
    const char* name;
    std::vector<MemberSpec> members;
    MemberChoice choice;
    int bitsPerPixel = 0;          // of the BMP written
    std::uint32_t firstColour = 0; // its palette entry 0
    std::size_t logLines = 0;      // members parsed on the walk
};

MemberSpec Member(std::uint8_t pixelSize, std::uint16_t width = 16) {
    return MemberSpec::Plain(width, 16, pixelSize);
}

class MemberChoiceTest : public testing::TestWithParam<ChoiceCase> {};

TEST_P(MemberChoiceTest, ChoosesTheMember) {
    const ChoiceCase& c = GetParam();
    CLogLines log;
    const auto family = PalmFamily(c.members);
    const CIconConversion result = CIconConverter::Convert(family, true, "Icon", log);
    ASSERT_EQ(result.m_choice, c.choice);
    EXPECT_EQ(log.m_lines.size(), c.logLines);
    if (c.choice != MemberChoice::kChosen) {
        EXPECT_TRUE(result.m_bmp.empty());
        return;
    }
    EXPECT_EQ(static_cast<int>(LittleEndian(result.m_bmp, 28, 2)), c.bitsPerPixel);
    EXPECT_EQ(LittleEndian(result.m_bmp, 54, 4), c.firstColour);
}

constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kBlack = 0x000000;

INSTANTIATE_TEST_SUITE_P(
    Families, MemberChoiceTest,
    testing::Values(
        ChoiceCase{"OneAndTwoBitsTakesOneBit",
                   {Member(1), Member(2)},
                   MemberChoice::kChosen,
                   1,
                   kWhite,
                   2},
        ChoiceCase{"OneTwoFourEightTakesEight",
                   {Member(1), Member(2), Member(4), Member(8)},
                   MemberChoice::kChosen,
                   8,
                   kWhite,
                   4},
        ChoiceCase{
            "LoneTwoBitsBecomesBlackThenWhite", {Member(2)}, MemberChoice::kChosen, 1, kBlack, 1},
        ChoiceCase{"FourThenTwoTakesTheFirst",
                   {Member(4), Member(2)},
                   MemberChoice::kChosen,
                   4,
                   kWhite,
                   2},
        ChoiceCase{"OneAndSixteenTakesOneBit",
                   {Member(1), Member(16)},
                   MemberChoice::kChosen,
                   1,
                   kWhite,
                   2},
        ChoiceCase{"LoneSixteenBitsWritesNothing", {Member(16)}, MemberChoice::kNothing, 0, 0, 1},
        ChoiceCase{
            "EightStopsTheWalk", {Member(8), Member(1)}, MemberChoice::kChosen, 8, kWhite, 1},
        ChoiceCase{"FortyPixelsWideFails", {Member(8, 40), Member(1)}, MemberChoice::kUnusable},
        ChoiceCase{"UnreadableNextMemberFallsBack",
                   {Member(1), Member(4, 40)},
                   MemberChoice::kChosen,
                   1,
                   kWhite,
                   1}),
    [](const testing::TestParamInfo<ChoiceCase>& info) { return info.param.name; });

TEST(MemberChoiceTest, NextOffsetOutsideTheFamilyFallsBack) {
    for (const std::uint16_t next : {std::uint16_t{12}, std::uint16_t{0xFFFF}}) {
        MemberSpec first = Member(1);
        first.nextOffset = next; // the member is 48 bytes: 12 words point at its end
        CLogLines log;
        const auto result = CIconConverter::Convert(PalmMember(first), false, "Icon", log);
        EXPECT_EQ(result.m_choice, MemberChoice::kChosen) << next;
        EXPECT_EQ(log.m_lines.size(), 1u);
    }
}

TEST(MemberChoiceTest, EmptyIconIsUnusable) {
    CLogLines log;
    EXPECT_EQ(CIconConverter::Convert({}, false, "Icon", log).m_choice, MemberChoice::kUnusable);
}

TEST(CBitmapMemberParserTest, LogLineTellsTheHeader) {
    MemberSpec spec = MemberSpec::Plain(22, 22, 8);
    spec.flags = 0x2004;
    spec.transparentIndex = 5;
    spec.nextOffset = 3;
    const auto bytes = PalmMember(spec);
    CBitmapWorkArea area;
    ASSERT_TRUE(CBitmapMemberParser::Parse(bytes, 0, area));
    EXPECT_EQ(CBitmapMemberParser::LogLine("Memo Pad", area),
              "Memo Pad; w: 22; h: 22; rb: 22; fl: 1028; ps: 8; v: 2; noff: 3; tr: 5; ct: 0");
}

TEST(CBitmapMemberParserTest, VersionZeroPixelSizeComesFromRowBytes) {
    MemberSpec spec = MemberSpec::Plain(16, 4, 1);
    spec.pixelSize = 0;
    spec.version = 0;
    CBitmapWorkArea area;
    ASSERT_TRUE(CBitmapMemberParser::Parse(PalmMember(spec), 0, area));
    EXPECT_EQ(area.m_byPixelSize, 1);
    spec.width = 4;
    spec.rowBytes = 8; // width / row bytes is 0
    spec.data.assign(32, 0);
    EXPECT_FALSE(CBitmapMemberParser::Parse(PalmMember(spec), 0, area));
}

TEST(CBitmapMemberParserTest, SkipsTheColourTable) {
    MemberSpec spec = MemberSpec::Plain(8, 1, 8);
    spec.flags = 0x4000;
    spec.data = {0, 2, 1, 1, 1, 1, 2, 2, 2, 2, 10, 11, 12, 13, 14, 15, 16, 17};
    CBitmapWorkArea area;
    ASSERT_TRUE(CBitmapMemberParser::Parse(PalmMember(spec), 0, area));
    EXPECT_EQ(area.m_pixels[0], 10);
    EXPECT_EQ(area.m_pixels[7], 17);
    EXPECT_EQ(area.m_pixels[8], 0);
}

struct BadMember {
    const char* name;
    MemberSpec spec;
};

MemberSpec With(MemberSpec spec, void (*change)(MemberSpec&)) {
    change(spec);
    return spec;
}

class UnparsableMemberTest : public testing::TestWithParam<BadMember> {};

TEST_P(UnparsableMemberTest, DoesNotParse) {
    CBitmapWorkArea area;
    EXPECT_FALSE(CBitmapMemberParser::Parse(PalmMember(GetParam().spec), 0, area));
}

const MemberSpec kGood = MemberSpec::Plain(16, 16, 1);

INSTANTIATE_TEST_SUITE_P(
    Members, UnparsableMemberTest,
    testing::Values(
        BadMember{"WidthZero", With(kGood, [](MemberSpec& s) { s.width = 0; })},
        BadMember{"HeightZero", With(kGood, [](MemberSpec& s) { s.height = 0; })},
        BadMember{"RowBytesZero", With(kGood, [](MemberSpec& s) { s.rowBytes = 0; })},
        BadMember{"WiderThan32", With(kGood, [](MemberSpec& s) { s.width = 33; })},
        BadMember{"ThreeBitsPerPixel", With(kGood, [](MemberSpec& s) { s.pixelSize = 3; })},
        BadMember{"ThirtyTwoBitsPerPixel", With(kGood, [](MemberSpec& s) { s.pixelSize = 32; })},
        BadMember{"RowsBeyondTheWorkArea", With(kGood,
                                                [](MemberSpec& s) {
                                                    s.height = 5121; // 2 × 5121 bytes
                                                    s.data.assign(10242, 0);
                                                })},
        BadMember{"AbsurdHeight", With(kGood, [](MemberSpec& s) { s.height = 0xFFFF; })},
        BadMember{"PixelsPastTheEnd", With(kGood, [](MemberSpec& s) { s.data.assign(31, 0); })},
        BadMember{"ColourTablePastTheEnd", With(kGood,
                                                [](MemberSpec& s) {
                                                    s.flags = 0x4000;
                                                    s.data = {0x01, 0x00, 0, 0, 0, 0};
                                                })},
        BadMember{"CompressedWithoutSizeWord", With(kGood,
                                                    [](MemberSpec& s) {
                                                        s.flags = 0x8000;
                                                        s.data = {0x00};
                                                    })},
        BadMember{"CompressedRowsPastTheEnd", With(kGood,
                                                   [](MemberSpec& s) {
                                                       s.flags = 0x8000;
                                                       s.compressionType = 1;
                                                       s.data = {0x00, 0x20, 0x02, 0x00, 0x02};
                                                   })}),
    [](const testing::TestParamInfo<BadMember>& info) { return info.param.name; });

TEST(UnparsableMemberTest, HeaderCutShort) {
    const auto bytes = PalmMember(kGood);
    CBitmapWorkArea area;
    for (std::size_t length = 0; length < 16; ++length) {
        EXPECT_FALSE(CBitmapMemberParser::Parse(std::span(bytes).first(length), 0, area));
    }
    EXPECT_FALSE(CBitmapMemberParser::Parse(bytes, bytes.size(), area));
}

} // namespace
