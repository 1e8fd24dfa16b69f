/*
 * Checks the registry's text form in both directions. Malformed texts go through one parameterised
 * test, which wants an exception that names the file, the line and the reason. The remaining tests
 * format a tree and parse the result back, and parse input that is looser than what the formatter
 * writes.
 */
#include "platform/registry/RegistryText.h"

#include <gtest/gtest.h>

namespace {

// The text to parse, the line counted from 1 that the error must name, and a fragment its message
// must contain.
struct MalformedCase {
    const char* text;
    std::size_t line;
    const char* what;
};

// GoogleTest finds this overload by argument type and uses it to describe a failing case, instead
// of dumping the struct's bytes.
void PrintTo(const MalformedCase& c, std::ostream* out) {
    *out << "line " << c.line << ": " << c.what;
}

class RegistryTextMalformedTest : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(RegistryTextMalformedTest, NamesFileAndLine) {
    const MalformedCase& c = GetParam();
    try {
        ParseRegistryText(c.text, "/x/registry.reg");
        // Reached when nothing was thrown. An exception of another type passes the catch below and
        // fails the test as well.
        FAIL() << "parsed: " << c.text;
    } catch (const CRegistryFormatError& error) {
        const std::string message = error.what();
        EXPECT_EQ(message.rfind("/x/registry.reg:" + std::to_string(c.line) + ": ", 0), 0u)
            << message;
        EXPECT_NE(message.find(c.what), std::string::npos) << message;
    }
}

// The three hex cases are a dword of nine digits, one more than 32 bits can hold, one with no
// digits, and one with a letter beyond f.
INSTANTIATE_TEST_SUITE_P(
    Cases, RegistryTextMalformedTest,
    ::testing::Values(
        MalformedCase{"Windows Registry Editor Version 5.00\n", 1, "REGEDIT4"},
        MalformedCase{"REGEDIT4\n\"a\"=\"b\"\n", 2, "before the first key"},
        MalformedCase{"REGEDIT4\n[HKEY_CURRENT_USER\\A\n", 2, "must end with ']'"},
        MalformedCase{"REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n", 2, "outside HKEY_CURRENT_USER"},
        MalformedCase{"REGEDIT4\n[HKEY_CURRENT_USER\\A\\\\B]\n", 2, "invalid key name"},
        MalformedCase{"REGEDIT4\n[HKEY_CURRENT_USER\\]\n", 2, "invalid key name"},
        MalformedCase{"REGEDIT4\n[HKEY_CURRENT_USER\\A]\n\"a\"=\"b\n", 3, "closing quote"},
        MalformedCase{"REGEDIT4\n[HKEY_CURRENT_USER\\A]\n\"a\"=\"b\\n\"\n", 3, "backslash"},
        MalformedCase{"REGEDIT4\n[HKEY_CURRENT_USER\\A]\n\"a\"=\"b\" x\n", 3, "after the string"},
        MalformedCase{"REGEDIT4\n[HKEY_CURRENT_USER\\A]\n\"a\"\"b\"\n", 3, "expected '='"},
        MalformedCase{"REGEDIT4\n[HKEY_CURRENT_USER\\A]\n\"a\"=hex:01,02\n", 3, "unsupported"},
        MalformedCase{"REGEDIT4\n[HKEY_CURRENT_USER\\A]\n\"a\"=dword:123456789\n", 3, "hex"},
        MalformedCase{"REGEDIT4\n[HKEY_CURRENT_USER\\A]\n\"a\"=dword:\n", 3, "hex"},
        MalformedCase{"REGEDIT4\n[HKEY_CURRENT_USER\\A]\n\"a\"=dword:12g4\n", 3, "hex"},
        MalformedCase{"REGEDIT4\n[HKEY_CURRENT_USER\\A]\nname=\"b\"\n", 3, "expected a key"},
        MalformedCase{"REGEDIT4\n[HKEY_CURRENT_USER\\A]\n\"a\"=\"b\rc\"\n", 3, "CR or NUL"}));

TEST(RegistryTextTest, WritesTheExportSyntaxAndReadsItBack) {
    CRegistryTree tree;
    tree.CreateKey({"Software", "Orvane", "User"});
    tree.SetValue({"Software", "Orvane", "User"}, {"CurrentUser", std::string("Jo \"JJ\" C:\\x")});
    tree.SetValue({"Software", "Orvane", "User"}, {"CurrentUserID", std::uint32_t{42}});
    // The empty name is the key's default value, written as @. Its bytes above 0x7F pass through
    // unescaped.
    tree.SetValue({"Software", "Orvane", "User"}, {"", std::string("\xE9t\xE9")});
    const std::string text = FormatRegistryText(tree);
    // Parents get a section even without values. The default value comes first although it was set
    // last, quotes and backslashes are escaped, and 42 is padded to eight digits as 0000002a.
    EXPECT_EQ(text, "REGEDIT4\n\n"
                    "[HKEY_CURRENT_USER\\Software]\n\n"
                    "[HKEY_CURRENT_USER\\Software\\Orvane]\n\n"
                    "[HKEY_CURRENT_USER\\Software\\Orvane\\User]\n"
                    "@=\"\xE9t\xE9\"\n"
                    "\"CurrentUser\"=\"Jo \\\"JJ\\\" C:\\\\x\"\n"
                    "\"CurrentUserID\"=dword:0000002a\n");
    const CRegistryTree back = ParseRegistryText(text, "registry.reg");
    EXPECT_EQ(FormatRegistryText(back), text);
}

TEST(RegistryTextTest, ReadsCrLfCommentsShortDwordsAndRepeatedSections) {
    // Accepts a blank line before the header, CR LF line ends, a two-digit dword in capitals and
    // blanks after it. The second section names the same key in another case.
    const CRegistryTree tree = ParseRegistryText("\r\nREGEDIT4\r\n; a comment\r\n"
                                                 "[hkey_current_user\\A\\B]\r\n"
                                                 "\"n\"=dword:2A  \r\n"
                                                 "[HKEY_CURRENT_USER\\a\\b]\r\n"
                                                 "\"N\"=\"later wins\"\r\n",
                                                 "registry.reg");
    const auto value = tree.FindValue({"A", "B"}, "n");
    ASSERT_TRUE(value);
    // The later N replaces the data, and even its type, but the name keeps its first spelling.
    EXPECT_EQ(value->name, "n");
    EXPECT_EQ(std::get<std::string>(value->data), "later wins");
    EXPECT_EQ(tree.SubkeyNames({}), std::vector<std::string>{"A"});
}

TEST(RegistryTextTest, EmptyTextIsAnEmptyRegistry) {
    // Text with no header is accepted if it is empty; the formatter then writes the header alone.
    EXPECT_EQ(FormatRegistryText(ParseRegistryText("", "registry.reg")), "REGEDIT4\n");
}

} // namespace
