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

TEST(DisplayTextTest, ControlCharactersAreFoundInUtf8) {
    const std::string text = std::string("a\x01\x7f") + "\xc2\x81\xc2\xa0\xe2\x82\xac";
    const std::pair<std::size_t, std::size_t> controls[] = {{1, 1}, {2, 1}, {3, 2}};
    for (const auto& [at, length] : controls) {
        char32_t character = 0;
        EXPECT_EQ(ControlCharacterAt(text, at, character), length) << at;
    }
    char32_t character = 0;
    EXPECT_EQ(ControlCharacterAt(text, 3, character), 2u);
    EXPECT_EQ(character, 0x81u);
    for (const std::size_t plain : {0u, 5u, 7u}) { // a, no-break space, euro sign
        EXPECT_EQ(ControlCharacterAt(text, plain, character), 0u) << plain;
    }
}

} // namespace
