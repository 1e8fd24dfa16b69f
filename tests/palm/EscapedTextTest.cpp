#include "palm/EscapedText.h"

#include <gtest/gtest.h>

namespace {

// Nothing that a terminal obeys as a control gets through, and the escaped text reads back
// unambiguously: a backslash is escaped too. Printable text, UTF-8 included, stays.
TEST(EscapedTextTest, ControlCharactersAndBackslashesAreEscaped) {
    const std::pair<std::string, std::string> cases[] = {
        {"Memo Pad", "Memo Pad"},
        {"Caf\xc3\xa9 \xc2\xa9", "Caf\xc3\xa9 \xc2\xa9"}, // U+00A0 and above are printable
        {"\x1b]0;title\x07", "\\x1b]0;title\\x07"},       // sets the window title
        {"\x1b[2J", "\\x1b[2J"},                          // clears the screen
        {"two\nlines\ttab\r", "two\\x0alines\\x09tab\\x0d"},
        {std::string("nul\0", 4), "nul\\x00"},
        {"del\x7f", "del\\x7f"},
        {"a\\x1b", "a\\x5cx1b"},
        {"csi \xc2\x9b"
         "2J",
         "csi \\xc2\\x9b2J"}, // the C1 controls U+0080-U+009F
        {"\xc2\x80\xc2\x9f\xc2\xa0", "\\xc2\\x80\\xc2\\x9f\xc2\xa0"},
        {"say \"hi\"", "say \"hi\""},
    };
    for (const auto& [text, escaped] : cases) {
        EXPECT_EQ(EscapedText(text), escaped) << text;
    }
    EXPECT_EQ(EscapedText("say \"hi\"", true), "say \\x22hi\\x22");
}

// File names escape the same characters, in their own syntax and with their own additions.
TEST(EscapedTextTest, OtherSyntaxesEscapeTheSameControls) {
    const std::string text = "a\x01\x7f\xc2\x81\xc2\xa0%\\";
    EXPECT_EQ(EscapeControls(text, "%%%02X"), "a%01%7F%C2%81\xc2\xa0%\\");
    EXPECT_EQ(
        EscapeControls(text, "%%%02X", [](char c, std::size_t i) { return c == '%' || i == 0; }),
        "%61%01%7F%C2%81\xc2\xa0%25\\");
}

// A stored name is shown as DisplayText shows it, then escaped: the Windows-1252 bytes that
// have no character of their own become C1 controls and are escaped with the rest.
TEST(EscapedTextTest, TerminalNamesAreShownThenEscaped) {
    EXPECT_EQ(TerminalName("Caf\xe9"), "Caf\xc3\xa9");
    EXPECT_EQ(TerminalName("\x9b"), "\xe2\x80\xba"); // a character in Windows-1252
    EXPECT_EQ(TerminalName("\x81\x1b[2J"), "\\xc2\\x81\\x1b[2J");
}

} // namespace
