#include <gtest/gtest.h>

#include "hotsync/dlp/DatabaseFileName.h"

namespace {

TEST(DatabaseFileNameTest, NamesFromTheHandheldStayInsideTheFolder) {
    const struct {
        const char* m_name;
        bool m_resource;
        const char* m_file;
    } cases[] = {
        {"MemoDB", false, "MemoDB.pdb"},
        {"Memo Pad", true, "Memo Pad.prc"},
        {"../../etc/passwd", false, "%2E.%2F..%2Fetc%2Fpasswd.pdb"},
        {"..", false, "%2E..pdb"},
        {".hidden", true, "%2Ehidden.prc"},
        {"a%2Fb", false, "a%252Fb.pdb"},
        {"tab\there", false, "tab%09here.pdb"},
        {"", false, "%00.pdb"},
        // The handheld's Windows-1252 becomes UTF-8; its five unassigned bytes stay controls.
        {"Caf\xe9 Notes \xa9", false, "Caf\u00e9 Notes \u00a9.pdb"},
        {"\x80 \x9f", false, "\u20ac \u0178.pdb"},
        {"A\x81-\x9d", false, "A%C2%81-%C2%9D.pdb"},
        {"Caf\u00e9", false, "Caf\u00e9.pdb"}, // already UTF-8: kept
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DatabaseFileName(c.m_name, c.m_resource), c.m_file) << c.m_name;
    }
}

} // namespace
