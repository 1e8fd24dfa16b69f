#include "catalog/CFileListCsv.h"

#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>

#include "catalog/CFileEntry.h"
#include "catalog/EntryFlags.h"
#include "palm/FourCharCode.h"

namespace {

// Dates are local: the cases are written for UTC.
class CFileListCsvTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("TZ", "UTC", 1);
        ::tzset();
    }
    void TearDown() override {
        ::unsetenv("TZ");
        ::tzset();
    }
};

struct SCsvCase {
    const char* what;
    std::string name;
    std::string path;
    std::uint16_t storage;
    std::uint32_t size;
    std::string expected;
};

TEST_F(CFileListCsvTest, LinesFollowTheFieldRules) {
    // 2082844800 + 86400 * 366: 2 January 1971 00:00 in Palm terms.
    const std::uint32_t jan2nd1971 = kPalmEpochOffset + 86400u * 366u;
    const SCsvCase cases[] = {
        {"plain RAM entry", "Memo Pad", "", 0, 1500,
         "\"Memo Pad\",\"1500\",\"01/02/71\",\"Ram\",\"memo\",\"appl\",\"\"\r\n"},
        {"card 1 name and path", "a,b.txt", "/PALM/a,b.txt", 1, 0,
         "\"a,b.txt\",\"0\",\"01/02/71\",\"SD Card\",\"memo\",\"appl\",\"/PALM/a,b.txt\"\r\n"},
        {"card 2 name, quote doubled", "say \"hi\"", "", 2, 7,
         "\"say \"\"hi\"\"\",\"7\",\"01/02/71\",\"Memory Stick\",\"memo\",\"appl\",\"\"\r\n"},
        {"bytes as stored, line break escaped", "caf\xe9\nx", "", 0, 1,
         "\"caf\xe9\\x0ax\",\"1\",\"01/02/71\",\"Ram\",\"memo\",\"appl\",\"\"\r\n"},
    };
    const CFileListCsv csv("SD Card", "Memory Stick");
    for (const SCsvCase& c : cases) {
        CFileEntry entry;
        entry.m_strName = c.name;
        entry.m_strPath = c.path;
        entry.m_wStorage = c.storage;
        entry.m_dwSize = c.size;
        entry.m_dwDate = jan2nd1971;
        entry.m_dwCreator = PalmCode("memo");
        entry.m_dwType = PalmCode("appl");
        EXPECT_EQ(csv.Line(entry), c.expected) << c.what;
    }
}

// A pending install has no size or date of its own until the HotSync brings the handheld's: its
// fields are empty, as the file list shows them, and the columns stay where they are.
TEST_F(CFileListCsvTest, PendingInstallHasEmptySizeAndDate) {
    CFileEntry entry;
    entry.m_strName = "Game";
    entry.m_strPath = "/home/u/Game.prc";
    entry.m_wStorage = 1;
    entry.m_dwFlags = OV_ENTRY_NEW | OV_ENTRY_TO_CARD;
    EXPECT_EQ(CFileListCsv("SD Card", "").Line(entry),
              "\"Game\",\"\",\"\",\"SD Card\",\"\",\"\",\"/home/u/Game.prc\"\r\n");
}

// A code is its characters up to the first NUL, as the properties dialog shows it: a zero code
// (a pending install, a card file such as Notes.txt) is an empty field, never NUL bytes.
TEST_F(CFileListCsvTest, CodesEndAtTheirFirstNul) {
    const std::pair<std::uint32_t, std::string> cases[] = {
        {PalmCode("DATA"), "DATA"}, {0, ""},          {0x41004243, "A"},
        {0x41420000, "AB"},         {0x00414243, ""}, {0x411B4243, "A\\x1bBC"}};
    for (const auto& [code, text] : cases) {
        CFileEntry entry;
        entry.m_dwCreator = code;
        entry.m_dwType = code;
        const std::string line = CFileListCsv("", "").Line(entry);
        EXPECT_NE(line.find(",\"" + text + "\",\"" + text + "\","), std::string::npos) << line;
        EXPECT_EQ(line.find('\0'), std::string::npos) << std::hex << code;
    }
}

// A field that a spreadsheet would run as a formula (starting with =, +, -, @, tab or CR) starts
// with a single quote, and control bytes are escaped as \xNN (the backslash too, so that the
// field reads back unambiguously), in every field: names, card paths and card names alike.
TEST_F(CFileListCsvTest, FieldsCannotRunAsFormulasOrHoldControlBytes) {
    const std::pair<std::string, std::string> names[] = {
        {"=HYPERLINK(\"http://x\")", "'=HYPERLINK(\"\"http://x\"\")"},
        {"+1", "'+1"},
        {"-2+3", "'-2+3"},
        {"@SUM(A1)", "'@SUM(A1)"},
        {"\t=1", "'\\x09=1"},
        {"\r=1", "'\\x0d=1"},
        {"a=b-c", "a=b-c"},
        {"two\nlines", "two\\x0alines"},
        {"\x1b[2J", "\\x1b[2J"},
        {"back\\slash", "back\\x5cslash"},
        {"caf\xe9", "caf\xe9"},
    };
    const CFileListCsv csv("=card()", "SD");
    for (const auto& [name, field] : names) {
        CFileEntry entry;
        entry.m_strName = name;
        EXPECT_EQ(csv.Line(entry).substr(0, field.size() + 3), "\"" + field + "\",") << name;
    }
    CFileEntry card;
    card.m_wStorage = 1;
    card.m_strPath = "-/PALM/x";
    const std::string line = csv.Line(card);
    EXPECT_NE(line.find("\"'=card()\""), std::string::npos) << line;
    EXPECT_NE(line.find("\"'-/PALM/x\""), std::string::npos) << line;
}

} // namespace
