/*
 * Checks that entries made by an arena start empty and stay usable when the arena runs out of room
 * or is destroyed before them. Release order and single entries copied from another are covered
 * too.
 */
#include "catalog/CEntryArena.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The long names make each string hold memory of its own, and the index in m_dwSize lets a caller
// recognise the entry later.
std::vector<CHeldEntry> MakeNamed(CEntryArena& arena, int count) {
    std::vector<CHeldEntry> entries;
    for (int i = 0; i < count; ++i) {
        entries.push_back(arena.Make());
        entries.back()->m_strName =
            "Entry with a name too long for the string itself " + std::to_string(i);
        entries.back()->m_dwSize = static_cast<std::uint32_t>(i);
    }
    return entries;
}

TEST(CEntryArenaTest, EntriesStartAtTheirDefaults) {
    CEntryArena arena(2);
    const CHeldEntry entry = arena.Make();
    EXPECT_EQ(entry->m_dwDeviceId, 0u);
    EXPECT_EQ(entry->m_dwFlags, 0u);
    EXPECT_TRUE(entry->m_strName.empty());
    EXPECT_TRUE(entry->m_strPath.empty());
}

// Entries may be made beyond the arena's room, outlive it and go in any order; made singly
// from another entry's fields they behave as any other entry.
TEST(CEntryArenaTest, EntriesOutliveTheirArenaAndGoInAnyOrder) {
    // With room for five, the counts cover none, partly full, exactly full and three beyond.
    for (const int made : {0, 3, 5, 8}) {
        std::vector<CHeldEntry> entries;
        {
            CEntryArena arena(5);
            entries = MakeNamed(arena, made);
        }
        for (int i = 0; i < made; ++i) {
            EXPECT_EQ(entries[static_cast<std::size_t>(i)]->m_dwSize, std::uint32_t(i));
        }
        // Dropping the even positions first leaves entry 1 alive for the copy below.
        for (std::size_t i = 0; i < entries.size(); i += 2) {
            entries[i].reset();
        }
        const CHeldEntry single =
            CEntryArena::MakeSingle(made > 1 ? CFileEntry(*entries[1]) : CFileEntry{});
        entries.clear();
        EXPECT_EQ(single->m_dwSize, made > 1 ? 1u : 0u);
        EXPECT_EQ(single->m_strName.empty(), made <= 1);
    }
}

} // namespace
