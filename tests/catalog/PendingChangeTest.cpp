#include "catalog/PendingChange.h"

#include <memory>

#include <gtest/gtest.h>

#include "catalog/CFileCatalog.h"
#include "catalog/EntryFlags.h"
#include "tests/support/TempDir.h"

namespace {

// Every combination the PC writes, the conduit's mark and a damaged word, as the list shows it.
TEST(PendingChangeTest, TheStateTextFollowsTheQueuedOperation) {
    struct SCase {
        std::uint32_t dwFlags;
        std::uint16_t wStorage;
        const char* szText;
    };
    const SCase cases[] = {
        {0, 0, ""},
        {OV_ENTRY_NEW | OV_ENTRY_TO_RAM, 0, "To install"},
        {OV_ENTRY_NEW | OV_ENTRY_TO_CARD, 1, "To install"},
        {OV_ENTRY_NEW | OV_ENTRY_CONVERTED, 0, "To install"},
        {OV_ENTRY_CHANGED | OV_ENTRY_MOVE_TO_RAM, 0, "To move to RAM"},
        {OV_ENTRY_CHANGED | OV_ENTRY_MOVE_TO_CARD, 1, "To move to SD Card"},
        {OV_ENTRY_CHANGED | OV_ENTRY_MOVE_TO_CARD, 2, "To move to Memory Stick"},
        {OV_ENTRY_MOVE_REQUEST, 1, "To move to SD Card"},
        {OV_ENTRY_DELETED, 0, "To delete"},
        {OV_ENTRY_CHANGED, 1, "To refile"},
        {OV_ENTRY_SENT, 0, ""},
        {OV_ENTRY_NEW | 0x8000, 0, ""},
    };
    for (const SCase& test : cases) {
        CFileEntry entry;
        entry.m_dwFlags = test.dwFlags;
        entry.m_wStorage = test.wStorage;
        EXPECT_EQ(PendingChangeText(entry, "SD Card", "Memory Stick"), test.szText)
            << std::hex << test.dwFlags;
        EXPECT_EQ(PendingChangeOf(entry) == EPendingChange::None, *test.szText == '\0');
    }
}

TEST(PendingChangeTest, FiledAndDeletedChangesAreCountedAndWorded) {
    CTempDir dir;
    CFileCatalog catalog(dir.Path());
    const std::uint32_t flags[] = {0, OV_ENTRY_NEW | OV_ENTRY_TO_RAM,
                                   OV_ENTRY_CHANGED | OV_ENTRY_MOVE_TO_CARD, 0, OV_ENTRY_SENT};
    std::vector<CFileEntry*> entries;
    for (std::uint32_t flag : flags) {
        auto entry = std::make_unique<CFileEntry>();
        entry->m_strName = "File" + std::to_string(entries.size());
        entry->m_dwFlags = flag;
        entry->m_dwFolderId = static_cast<std::uint32_t>(entries.size() % 2);
        entries.push_back(catalog.InsertIntoFolder(std::move(entry)));
    }
    EXPECT_EQ(CountPendingChanges(catalog), 2u);
    catalog.MarkDeleted(entries[3]);
    EXPECT_EQ(CountPendingChanges(catalog), 3u);

    EXPECT_EQ(PendingChangesText(0), "");
    EXPECT_EQ(PendingChangesText(1), "1 change waits for the next HotSync");
    EXPECT_EQ(PendingChangesText(3), "3 changes wait for the next HotSync");
    EXPECT_EQ(PendingChangesShortText(0), "");
    EXPECT_EQ(PendingChangesShortText(1), "1 change pending");
    EXPECT_EQ(PendingChangesShortText(3), "3 changes pending");
}

} // namespace
