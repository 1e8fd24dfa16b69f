// The ENTRY words of the orvane commands: one word is found with one walk of the catalog and no
// index of it (orvane show on a large catalog), many with one index for all of them.

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>

#include "catalog/CFileCatalog.h"
#include "cli/CommandFailure.h"
#include "cli/EntryWords.h"

namespace {

// Every allocation of this test program, counted: the work a lookup costs in memory.
std::uint64_t g_allocations = 0;

} // namespace

void* operator new(std::size_t size) {
    ++g_allocations;
    if (void* block = std::malloc(size == 0 ? 1 : size)) {
        return block;
    }
    throw std::bad_alloc();
}

void operator delete(void* block) noexcept {
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}

namespace {

// n entries with long names (a copy of each allocates), ids 1 to n, half of them on card 1.
void Fill(CFileCatalog& catalog, std::size_t n) {
    CFileEntry entry;
    for (std::uint32_t id = 1; id <= n; ++id) {
        entry.m_strName = "Launcher Database " + std::to_string(id);
        entry.m_dwEntryId = id;
        entry.m_wStorage = static_cast<std::uint16_t>(id % 2);
        entry.m_strPath = entry.m_wStorage == 0 ? "" : "/PALM/Launcher/" + entry.m_strName;
        catalog.AppendEntryCopy(entry);
    }
    catalog.FinishAppending();
}

TEST(EntryWordsTest, OneWordIsFoundWithoutAnIndexOfTheCatalog) {
    CFileCatalog catalog("/nonexistent");
    Fill(catalog, 10000);
    const std::uint64_t before = g_allocations;
    const std::vector<CFileEntry*> found = EntriesOfWords(catalog, {"launcher DATABASE 7001"});
    EXPECT_LT(g_allocations - before, 50u) << "an index of 10,000 entries allocates for each";
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found.front()->m_dwEntryId, 7001u);
}

// One word or many, the same answers: an entry id before a name, a card file by its path, and
// an unknown or ambiguous word refused with exit code 2.
TEST(EntryWordsTest, AWordNamesOneEntryByIdNameOrCardPath) {
    CFileCatalog catalog("/nonexistent");
    Fill(catalog, 20);
    CFileEntry twin;
    twin.m_strName = "Twin";
    catalog.AppendEntryCopy(twin);
    twin.m_wStorage = 1;
    twin.m_strPath = "/Other/Twin";
    catalog.AppendEntryCopy(twin);
    CFileEntry numbered; // a name that is also an entry id
    numbered.m_strName = "7";
    numbered.m_dwEntryId = 99;
    catalog.AppendEntryCopy(numbered);
    catalog.FinishAppending();
    const struct {
        const char* word;
        std::uint32_t entryId; // 0: refused
    } cases[] = {{"3", 3},
                 {"7", 7},
                 {"LAUNCHER database 4", 4},
                 {"/palm/launcher/Launcher Database 5", 5},
                 {"/Other/Twin", 0 /* the entry has no id: checked below */},
                 {"Twin", 0},
                 {"nothing", 0},
                 {"0", 0}};
    for (const auto& c : cases) {
        for (const bool alone : {true, false}) {
            const std::vector<std::string> words =
                alone ? std::vector<std::string>{c.word} : std::vector<std::string>{c.word, "1"};
            if (c.entryId != 0) {
                EXPECT_EQ(EntriesOfWords(catalog, words).front()->m_dwEntryId, c.entryId)
                    << c.word << alone;
            } else if (std::string(c.word) == "/Other/Twin") {
                EXPECT_EQ(EntriesOfWords(catalog, words).front()->m_strPath, c.word) << alone;
            } else {
                try {
                    EntriesOfWords(catalog, words);
                    ADD_FAILURE() << c.word << " was taken";
                } catch (const CCommandFailure& failure) {
                    EXPECT_EQ(failure.ExitCode(), 2) << c.word;
                }
            }
        }
    }
}

} // namespace
