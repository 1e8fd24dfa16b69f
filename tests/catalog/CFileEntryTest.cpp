#include "catalog/CFileEntry.h"

#include <cstdlib>
#include <gtest/gtest.h>

#include "catalog/EntryFlags.h"
#include "palm/FourCharCode.h"

namespace {

struct FlagCase {
    const char* change;
    std::uint32_t before;
    std::uint32_t after;
};

CFileEntry WithFlags(std::uint32_t flags) {
    CFileEntry entry;
    entry.m_dwFlags = flags;
    return entry;
}

TEST(CFileEntryTest, QueuedOperationStateMachine) {
    const FlagCase cases[] = {
        {"card", 0x0000, 0x0082}, {"card", 0x0021, 0x0011}, {"card", 0x0201, 0x0011},
        {"card", 0x0042, 0x0082}, {"card", 0x1000, 0x1000}, {"card", 0x0004, 0x0004},
        {"ram", 0x0000, 0x0042},  {"ram", 0x0011, 0x0021},  {"ram", 0x0082, 0x0042},
        {"ram", 0x1000, 0x1000},  {"mark", 0x0000, 0x0002}, {"mark", 0x0082, 0x0082},
        {"mark", 0x0021, 0x0021}, {"mark", 0x0042, 0x0042}, {"mark", 0x1000, 0x1002},
    };
    for (const FlagCase& c : cases) {
        CFileEntry entry = WithFlags(c.before);
        const std::string change = c.change;
        if (change == "card") {
            entry.SetStorageCard(1);
            EXPECT_EQ(entry.m_wStorage, 1);
        } else if (change == "ram") {
            entry.m_wStorage = 2;
            entry.SetStorageRam();
            EXPECT_EQ(entry.m_wStorage, 0);
        } else {
            entry.MarkChanged(OV_ENTRY_CHANGED);
        }
        EXPECT_EQ(entry.m_dwFlags, c.after) << c.change << " on 0x" << std::hex << c.before;
    }
}

TEST(CFileEntryTest, DisplayTimeUsesTheStandardOffsetOnly) {
    const char* old = std::getenv("TZ");
    const std::string saved = old != nullptr ? old : "";
    // Five hours west in standard time, with a daylight-saving rule that must be ignored.
    ::setenv("TZ", "EST5EDT,M3.2.0,M11.1.0", 1);
    CFileEntry entry;
    entry.m_dwDate = kPalmEpochOffset;
    EXPECT_EQ(entry.GetDisplayTime(), 5 * 3600);
    entry.m_dwDate = kPalmEpochOffset + 200 * 86400; // a summer date keeps the standard offset
    EXPECT_EQ(entry.GetDisplayTime(), 200 * 86400 + 5 * 3600);
    entry.m_dwDate = 1000;
    EXPECT_EQ(entry.GetDisplayTime(), 1000);
    if (old != nullptr) {
        ::setenv("TZ", saved.c_str(), 1);
    } else {
        ::unsetenv("TZ");
    }
}

struct CategoryCase {
    const char* type;
    const char* creator;
    std::uint32_t aux;
    const char* categories; // letters: a d m s b n o x(other)
};

std::string CategoriesOf(const CFileEntry& e) {
    std::string out;
    out += e.IsApplication() ? "a" : "";
    out += e.IsDocument() ? "d" : "";
    out += e.IsMemo() ? "m" : "";
    out += e.IsSpreadsheet() ? "s" : "";
    out += e.IsDatabase() ? "b" : "";
    out += e.IsPalmNet() ? "n" : "";
    out += e.IsOutline() ? "o" : "";
    out += e.IsOtherFile() ? "x" : "";
    return out;
}

TEST(CFileEntryTest, Categories) {
    const CategoryCase cases[] = {
        {"appl", "abcd", 0, "a"}, {"BDOC", "xxxx", 0, "d"}, {"TEXt", "REAd", 0, "d"},
        {"TEXt", "abcd", 0, "x"}, {"REAd", "zzzz", 0, "d"}, {".pdf", "zzzz", 0, "d"},
        {"DATA", "memo", 1, "m"}, {"DATA", "memo", 0, "x"}, {"DATA", "Sprd", 0, "s"},
        {"Dat2", "TsH2", 0, "s"}, {"Dat2", "TsH4", 0, "x"}, {"appl", "PiMC", 0, "as"},
        {"data", "THNK", 0, "b"}, {"JfD5", "JFi5", 0, "b"}, {"Mdb1", "zzzz", 0, "b"},
        {"pqa ", "clpr", 0, "n"}, {"pqa ", "clpx", 0, "x"}, {"DATO", "NOtl", 0, "o"},
        {"Coog", "zzzz", 0, "o"}, {"data", "memo", 5, "x"},
    };
    for (const CategoryCase& c : cases) {
        CFileEntry entry;
        entry.m_dwType = PalmCodeFromText(c.type);
        entry.m_dwCreator = PalmCodeFromText(c.creator);
        entry.m_dwAux = c.aux;
        EXPECT_EQ(CategoriesOf(entry), c.categories) << c.type << "/" << c.creator;
    }
}

TEST(CFileEntryTest, HiddenSystemAndRamNames) {
    CFileEntry entry;
    entry.m_wAttributes = 0x0100;
    EXPECT_TRUE(entry.IsHidden());
    EXPECT_FALSE(entry.IsSystemOrRom());
    entry.m_wAttributes = 0x0002;
    EXPECT_TRUE(entry.IsSystemOrRom());
    entry.m_wAttributes = 0;
    entry.m_dwType = PalmCode("libr");
    EXPECT_TRUE(entry.IsSystemOrRom());
    entry.m_dwType = PalmCode("appl");
    entry.m_dwCreator = PalmCode("psys");
    EXPECT_TRUE(entry.IsSystemOrRom());

    for (const char* name : {"Game.PRC", "", "x.pdb", "y.Pqa"}) {
        EXPECT_TRUE(IsRamCompatibleName(name)) << name;
    }
    for (const char* name : {"Game", "a.b.prc", "Game.txt", "Game.prc.bak"}) {
        EXPECT_FALSE(IsRamCompatibleName(name)) << name;
    }
}

} // namespace
