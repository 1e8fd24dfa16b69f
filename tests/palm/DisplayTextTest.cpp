#include "palm/DisplayText.h"

#include <gtest/gtest.h>

namespace {

TEST(DisplayTextTest, Utf8StaysAndOtherBytesReadAsWindows1252) {
    const std::pair<std::string, std::string> cases[] = {
        {"Memo Pad", "Memo Pad"},
        {"Caf\xc3\xa9", "Caf\xc3\xa9"},                     // valid UTF-8 is kept
        {"Caf\xe9", "Caf\xc3\xa9"},                         // Latin-1 range
        {"\x80 and \x99", "\xe2\x82\xac and \xe2\x84\xa2"}, // euro sign, trade mark
        {"\xc0\x80", "\xc3\x80\xe2\x82\xac"},               // overlong NUL is not UTF-8
        {"\xed\xa0\x80", "\xc3\xad\xc2\xa0\xe2\x82\xac"},   // a surrogate is not UTF-8
        {"\x81", "\xc2\x81"},                               // unassigned: its C1 code point
    };
    for (const auto& [bytes, shown] : cases) {
        EXPECT_EQ(DisplayText(bytes), shown);
        EXPECT_TRUE(IsValidUtf8(DisplayText(bytes)));
    }
}

} // namespace
