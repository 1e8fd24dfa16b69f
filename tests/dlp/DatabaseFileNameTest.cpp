#include <gtest/gtest.h>

#include "handheld/dlp/DatabaseFileName.h"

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
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DatabaseFileName(c.m_name, c.m_resource), c.m_file) << c.m_name;
    }
}

} // namespace
