#include "catalog/CNameFilter.h"

#include <gtest/gtest.h>

namespace {

TEST(CNameFilterTest, NamesContainingTheTextInAnyCasePass) {
    struct SCase {
        const char* szText;
        const char* szName; // stored bytes
        bool bMatches;
    };
    const SCase cases[] = {
        {"", "Anything", true},
        {"memo", "Memo Pad", true},
        {"PAD", "Memo Pad", true},
        {"o p", "Memo Pad", true},
        {"pads", "Memo Pad", false},
        {"ÉTÉ", "Notes d'été", true},       // Latin-1 letters fold
        {"łódź", "ŁÓDŹ.pdb", true},         // Latin Extended-A
        {"ΑΛΦΑ", "άλφα αλφα", true},        // Greek capitals
        {"привет", "ПРИВЕТ", true},         // Cyrillic
        {"ёж", "ЁЖ", true},                 // Cyrillic U+0400 block
        {"été", "Notes d'\xE9t\xE9", true}, // Windows-1252 bytes are read as shown
        {"x", "\xC3", false},               // a lone lead byte is no letter
        {"ß", "STRASSE", false},            // no special casing beyond one letter
        {"×", "\xC3\x97", true},            // the multiplication sign stays as it is
    };
    for (const SCase& test : cases) {
        EXPECT_EQ(CNameFilter(test.szText).Matches(test.szName), test.bMatches)
            << test.szText << " in " << test.szName;
    }
}

TEST(CNameFilterTest, ALongerTextNarrowsTheOneItContains) {
    EXPECT_TRUE(CNameFilter("memo").Narrows(CNameFilter("MEM")));
    EXPECT_TRUE(CNameFilter("xmem").Narrows(CNameFilter("mem")));
    EXPECT_TRUE(CNameFilter("a").Narrows(CNameFilter("")));
    EXPECT_FALSE(CNameFilter("me").Narrows(CNameFilter("mem")));
    EXPECT_FALSE(CNameFilter("mom").Narrows(CNameFilter("mem")));
}

} // namespace
