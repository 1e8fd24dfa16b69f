// Inserting into a folder group: the place the name rule gives, found with work that grows as
// n log n, and the entry-by-entry rule kept for a group out of name order.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "catalog/CFolderGroups.h"

namespace {

std::unique_ptr<CFileEntry> Entry(std::string name, std::uint32_t folderId = 0) {
    auto entry = std::make_unique<CFileEntry>();
    entry->m_strName = std::move(name);
    entry->m_dwFolderId = folderId;
    return entry;
}

std::vector<std::string> Names(const CFolderGroups::Group& group) {
    std::vector<std::string> names;
    for (const auto& entry : group) {
        names.push_back(entry->m_strName);
    }
    return names;
}

// n names in name order, each twice in different case: every insertion goes to the end, where
// a search from the front would have to look at every entry.
std::vector<std::string> NamesInOrder(std::size_t n) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < n; ++i) {
        char key[24];
        std::snprintf(key, sizeof key, "%07zu", i / 2);
        names.push_back(((i & 1) != 0 ? "File" : "file") + std::string(key));
    }
    return names;
}

std::uint64_t ComparisonsToInsert(std::size_t n) {
    CFolderGroups groups;
    for (const std::string& name : NamesInOrder(n)) {
        groups.Insert(Entry(name));
    }
    return groups.InsertComparisons();
}

} // namespace

TEST(FolderGroupsInsertTest, KeepsNameOrderWithEqualNamesInArrivalOrder) {
    CFolderGroups groups;
    for (const char* name : {"beta", "Alpha", "gamma", "alpha", "Beta", "ALPHA"}) {
        groups.Insert(Entry(name));
    }
    EXPECT_EQ(Names(*groups.Find(0)),
              (std::vector<std::string>{"Alpha", "alpha", "ALPHA", "beta", "Beta", "gamma"}));
}

TEST(FolderGroupsInsertTest, GroupOutOfOrderTakesThePlaceBeforeTheFirstGreaterName) {
    CFolderGroups groups;
    for (const char* name : {"delta", "alpha", "echo"}) { // appended as they come, not sorted
        groups.Append(Entry(name));
    }
    groups.MarkOutOfOrder(0);
    groups.Insert(Entry("bravo"));
    // A binary search would have placed bravo after alpha; the rule puts it before delta.
    EXPECT_EQ(Names(*groups.Find(0)),
              (std::vector<std::string>{"bravo", "delta", "alpha", "echo"}));
}

TEST(FolderGroupsInsertTest, WorkGrowsAsNLogNNotAsNSquared) {
    const std::uint64_t small = ComparisonsToInsert(2000);
    const std::uint64_t large = ComparisonsToInsert(20000);
    // Ten times the entries: n log n costs about 13 times the work, n squared 100 times.
    EXPECT_LT(large, 20 * small) << small << " comparisons for 2,000, " << large << " for 20,000";
}

// Appending into groups that hold entries already gives what inserting each gives: a name that
// sorts before those already there puts the group in order at the end of the batch.
TEST(FolderGroupsInsertTest, AppendingToAGroupThatHoldsEntriesKeepsNameOrder) {
    CFolderGroups groups;
    groups.Insert(Entry("kilo"));
    groups.Insert(Entry("Mike", 7));
    for (const char* name : {"alpha", "zulu"}) {
        groups.Append(Entry(name));
    }
    groups.Append(Entry("november", 7));
    groups.SortAppended();
    EXPECT_EQ(Names(*groups.Find(0)), (std::vector<std::string>{"alpha", "kilo", "zulu"}));
    EXPECT_EQ(Names(*groups.Find(7)), (std::vector<std::string>{"Mike", "november"}));
}
