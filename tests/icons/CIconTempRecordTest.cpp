#include "conduit/icons/CIconTempRecord.h"

#include <gtest/gtest.h>

#include "palm/FourCharCode.h"
#include "tests/icons/PalmBitmapFixture.h"

namespace {

TEST(CIconTempRecordTest, ReadsCreatorSizeNameAndIcon) {
    const auto record = IconTempRecord(PalmCode("memo"), 1, "Memo\nPad", {1, 2, 3});
    const auto parsed = CIconTempRecord::Parse(record);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->m_dwCreator, PalmCode("memo"));
    EXPECT_TRUE(parsed->m_bLarge);
    EXPECT_EQ(parsed->m_strName, "Memo\r\nPad");
    EXPECT_EQ(parsed->m_icon, (std::vector<std::uint8_t>{1, 2, 3}));
}

TEST(CIconTempRecordTest, SizeZeroIsSmallAnyOtherLarge) {
    for (const std::uint32_t size : {0u, 1u, 2u, 0x80000000u}) {
        const auto parsed = CIconTempRecord::Parse(IconTempRecord(1, size, "a", {}));
        ASSERT_TRUE(parsed);
        EXPECT_EQ(parsed->m_bLarge, size != 0) << size;
        EXPECT_TRUE(parsed->m_icon.empty());
    }
}

TEST(CIconTempRecordTest, RefusesRecordsCutShort) {
    auto record = IconTempRecord(1, 0, "name", {});
    record.pop_back(); // the name's NUL
    for (std::size_t length = 0; length <= record.size(); ++length) {
        EXPECT_FALSE(CIconTempRecord::Parse(std::span(record).first(length))) << length;
    }
}

} // namespace
