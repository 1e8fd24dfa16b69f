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

TEST(DisplayTextTest, PcNamesGoToTheHandheldAsWindows1252WhereTheyCan) {
    const std::pair<std::string, std::string> cases[] = {
        {"Ann Example", "Ann Example"},
        {"Jos\xc3\xa9", "Jos\xe9"},                 // Latin-1 range
        {"\xe2\x82\xac 5", "\x80 5"},               // the euro sign's own place
        {"\xe2\x98\x83 Snow", "\xe2\x98\x83 Snow"}, // no place: UTF-8 kept
        {"\xc3\x83\xc2\xa9", "\xc3\x83\xc2\xa9"},   // its Windows-1252 bytes would read as UTF-8
        {"bad \xff", "bad \xff"},                   // not UTF-8: left alone
    };
    for (const auto& [name, stored] : cases) {
        EXPECT_EQ(HandheldText(name), stored) << name;
    }
    EXPECT_EQ(DisplayText(HandheldText("Jos\xc3\xa9 \xe2\x80\x9cPe\xc3\xb1"
                                       "a\xe2\x80\x9d")),
              "Jos\xc3\xa9 \xe2\x80\x9cPe\xc3\xb1"
              "a\xe2\x80\x9d");
}

} // namespace
