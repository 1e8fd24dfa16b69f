#include "catalog/EntryText.h"

#include <cstdlib>
#include <gtest/gtest.h>

#include "catalog/CFileEntry.h"

namespace {

TEST(EntryTextTest, SizesBelowOneKilobyteShowAsOne) {
    const std::pair<std::uint32_t, const char*> cases[] = {
        {0, "1 KB"},    {1023, "1 KB"}, {1024, "1 KB"},
        {2047, "1 KB"}, {2048, "2 KB"}, {0xFFFFFFFF, "4194303 KB"}};
    for (const auto& [size, text] : cases) {
        EXPECT_EQ(SizeText(size), text) << size;
    }
}

TEST(EntryTextTest, DateIsTheHandheldsWallClockDay) {
    ::setenv("TZ", "EST5EDT", 1);
    CFileEntry entry;
    entry.m_dwDate = kPalmEpochOffset + 86400 * 365 + 3600; // 1 January 1971, 01:00
    EXPECT_EQ(DateText(entry), "01/01/71");
    ::unsetenv("TZ");
}

TEST(EntryTextTest, StorageNames) {
    EXPECT_EQ(StorageText(0, "SD Card", "Memory Stick"), "Ram");
    EXPECT_EQ(StorageText(1, "SD Card", "Memory Stick"), "SD Card");
    EXPECT_EQ(StorageText(2, "SD Card", "Memory Stick"), "Memory Stick");
}

} // namespace
