#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "catalog/CFolderTree.h"
#include "catalog/EntryFlags.h"
#include "conduit/stages/COrphanedFileSync.h"
#include "hotsync/syncmgr/ConduitInterface.h"
#include "palm/BigEndian.h"
#include "tests/conduit/BeRecordBuilder.h"
#include "tests/conduit/ConduitFixture.h"

namespace {

class OrphanedFileSyncTest : public ConduitFixture {
protected:
    SyncResult RunStep() {
        return COrphanedFileSync(m_handheld, Properties(kSyncActionSynchronize)).Run();
    }
    std::uint32_t MakeFolder(const std::string& name) const {
        CFolderTree tree(DataFile("folder.dat"));
        tree.LoadFile();
        return tree.CreateFolder(0, name);
    }
    const CFileEntry& Entry(const std::vector<CFileEntry>& entries, const std::string& name) {
        for (const CFileEntry& entry : entries) {
            if (entry.m_strName == name) {
                return entry;
            }
        }
        ADD_FAILURE() << name;
        return entries.front();
    }
};

TEST_F(OrphanedFileSyncTest, EntriesOfAFolderThatIsGoneAreUnfiledOnBothSides) {
    const std::uint32_t kept = MakeFolder("Kept");
    const std::uint32_t gone = kept % 32767 + 1; // in no tree
    CFileEntry pendingMove = HandheldEntry(12, "Pending", gone);
    pendingMove.m_dwFlags = OV_ENTRY_MOVE_TO_CARD | OV_ENTRY_CHANGED;
    CFileEntry notOnHandheld = HandheldEntry(0, "Installed", gone);
    notOnHandheld.m_dwFlags = OV_ENTRY_NEW | OV_ENTRY_TO_RAM;
    const std::vector<CFileEntry> before = {HandheldEntry(10, "Filed", kept),
                                            HandheldEntry(11, "Orphan", gone), pendingMove,
                                            notOnHandheld};
    WriteCatalog(before);
    for (const CFileEntry& entry : before) {
        if (entry.m_dwDeviceId != 0) {
            m_handheld.AddRecord("OrvaneDB", entry.m_dwDeviceId, 0, OrvaneDbRecord(entry));
        }
    }

    ASSERT_EQ(RunStep(), kSyncOk);
    const std::vector<CFileEntry> after = ReadCatalog();
    EXPECT_EQ(Entry(after, "Filed").m_dwFolderId, kept);
    // Only the record of the file with nothing pending is rewritten; the others go with their
    // own requests.
    ASSERT_EQ(m_handheld.recordWrites, 1);
    for (const FakeRecord& record : m_handheld.databases["OrvaneDB"].records) {
        EXPECT_EQ(LoadBe32(record.data.data() + 6), record.id == 10   ? kept
                                                    : record.id == 11 ? 0u
                                                                      : gone);
    }
    struct Expected {
        const char* name;
        std::uint32_t flags;
    };
    for (const Expected e : {Expected{"Orphan", 0}, Expected{"Pending", pendingMove.m_dwFlags},
                             Expected{"Installed", notOnHandheld.m_dwFlags}}) {
        SCOPED_TRACE(e.name);
        EXPECT_EQ(Entry(after, e.name).m_dwFolderId, 0u);
        EXPECT_EQ(Entry(after, e.name).m_dwFlags, e.flags);
    }
    std::vector<std::string> logged;
    for (const FakeLogEntry& entry : m_handheld.logEntries) {
        logged.push_back(entry.text);
    }
    const auto line = [](const std::string& name) {
        return "Orvane: \"" + name +
               "\" was filed in a folder that no longer exists; it is unfiled";
    };
    EXPECT_EQ(logged,
              (std::vector<std::string>{line("Installed"), line("Orphan"), line("Pending")}));

    // Named once: the next HotSync finds nothing to do, and writes nothing.
    m_handheld.logEntries.clear();
    const auto written = std::filesystem::last_write_time(DataFile("files.dat"));
    std::filesystem::last_write_time(DataFile("files.dat"), written - std::chrono::hours(1));
    ASSERT_EQ(RunStep(), kSyncOk);
    EXPECT_TRUE(m_handheld.logEntries.empty());
    EXPECT_EQ(m_handheld.recordWrites, 1);
    EXPECT_EQ(std::filesystem::last_write_time(DataFile("files.dat")),
              written - std::chrono::hours(1));
}

} // namespace
