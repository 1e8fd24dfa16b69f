// Operations queued in files.dat as the desktop program queues them, carried out on the
// handheld at the next HotSync and brought back by the handheld's rescan.

#include <gtest/gtest.h>

#include <filesystem>

#include "catalog/EntryFlags.h"
#include "handheld/pdb/PalmDatabaseFile.h"
#include "tests/e2e/HandheldForm.h"
#include "tests/e2e/HotSyncFixture.h"
#include "tests/support/FileSizeLimit.h"

namespace {

CFileEntry* Find(CFileCatalog& catalog, const std::string& name, std::uint16_t storage = 0) {
    for (CFileEntry* entry = catalog.GetFirst(); entry != nullptr; entry = catalog.GetNext()) {
        if (entry->m_strName == name && entry->m_wStorage == storage) {
            return entry;
        }
    }
    ADD_FAILURE() << name << " is not in the catalog";
    return nullptr;
}

// A PC file in the home's pc/ folder of that many bytes in a pattern that shows a misplaced
// chunk.
std::string PcFile(const CTempHome& home, const std::string& name, std::size_t size) {
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<std::uint8_t>((i * 7 + i / 32000) & 0xFF);
    }
    const std::string path = home.Path() + "/pc/" + name;
    std::filesystem::create_directories(home.Path() + "/pc");
    WriteBytes(path, bytes);
    return path;
}

std::string PcApplication(const CTempHome& home, const std::string& fileName,
                          const std::string& dbName) {
    CPalmDatabase app = GameApplication({0x4E, 0x75});
    app.m_strName = dbName;
    const std::string path = home.Path() + "/pc/" + fileName;
    std::filesystem::create_directories(home.Path() + "/pc");
    SavePalmDatabaseFile(path, app);
    return path;
}

class QueuedOperationsTest : public RoutedHotSyncTest<EHotSyncRoute> {
protected:
    void SetUp() override { SyncOk(); }
};

// The handheld's own report of a write that failed, which only the direct route can read.
class CardWriteFailureTest : public HotSyncFixture {
protected:
    void SetUp() override { SyncOk(); }
};

TEST_P(QueuedOperationsTest, DeletionMovesAndInstallsAreCarriedOutAndComeBack) {
    const std::uint32_t work = HandheldFolderId("Work");
    const std::uint32_t games = HandheldFolderId("Games");
    ASSERT_NE(work, 0u);
    const std::string cardFile = PcFile(m_home, "notes.bin", 64000);
    const std::string ramFile = PcApplication(m_home, "Game.prc", "Game");
    const CommandResult queued = HotSync({"install", "--user", kUser, ramFile});
    ASSERT_EQ(queued.exitCode, 0) << queued.err;
    ChangeCatalog([&](CFileCatalog& catalog) {
        catalog.MarkDeleted(Find(catalog, "Travel Guide"));
        Find(catalog, "Puzzle Scores")->SetStorageCard(1);
        ASSERT_NE(catalog.AddInstalledEntry(1, work, 0, 0, 0, 0, 0, 0, 0, "notes.bin", cardFile),
                  nullptr);
        ASSERT_NE(catalog.AddInstalledEntry(0, games, 0, 0, 0, 0, 0, 0, 0, "Game", ramFile),
                  nullptr);
    });

    SyncOk();
    EXPECT_EQ(ListedFile("Travel Guide"), nullptr);
    EXPECT_FALSE(InCatalog("Travel Guide"));

    EXPECT_EQ(ListedFile("Puzzle Scores"), nullptr);
    const nlohmann::json moved = ListedFile("Puzzle Scores.pdb", "card1");
    ASSERT_NE(moved, nullptr);
    const CFileEntry movedEntry = CatalogEntry("Puzzle Scores.pdb", 1);
    EXPECT_EQ(movedEntry.m_dwDeviceId, moved["id"].get<std::uint32_t>());
    EXPECT_EQ(movedEntry.m_dwFlags, 0u);

    const nlohmann::json installed = ListedFile("notes.bin", "card1");
    ASSERT_NE(installed, nullptr) << Listing();
    EXPECT_EQ(installed["folder"], work);
    EXPECT_EQ(installed["size"], 64000);
    const CFileEntry cardEntry = CatalogEntry("notes.bin", 1);
    EXPECT_EQ(cardEntry.m_dwFolderId, work);
    EXPECT_EQ(cardEntry.m_dwFlags, 0u);
    EXPECT_EQ(ReadBytes(Device() + "/card1" + installed["path"].get<std::string>()),
              ReadBytes(cardFile));
    EXPECT_TRUE(SyncLogHas("InstallToVFS: " + cardFile + "; Len: 64000"));

    const nlohmann::json game = ListedFile("Game");
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game["folder"], games);
    EXPECT_EQ(CatalogEntry("Game").m_dwFolderId, games);
    EXPECT_EQ(CatalogEntry("Game").m_dwDeviceId, game["id"].get<std::uint32_t>());

    // And back into RAM.
    ChangeCatalog(
        [&](CFileCatalog& catalog) { Find(catalog, "Puzzle Scores.pdb", 1)->SetStorageRam(); });
    SyncOk();
    EXPECT_EQ(ListedFile("Puzzle Scores.pdb", "card1"), nullptr);
    ASSERT_NE(ListedFile("Puzzle Scores"), nullptr);
    EXPECT_EQ(CatalogEntry("Puzzle Scores").m_dwFlags, 0u);
    EXPECT_FALSE(InCatalog("Puzzle Scores.pdb", 1));
}

INSTANTIATE_TEST_SUITE_P(Routes, QueuedOperationsTest, ::testing::ValuesIn(EveryRoute()),
                         RouteTestName);

TEST_F(CardWriteFailureTest, CardInstallThatCannotBeWrittenFailsTheHotSync) {
    const std::vector<std::uint8_t> old = {1, 2, 3};
    WriteBytes(PcFile(m_home, "old.bin", 0), old);
    ASSERT_EQ(HotSync({"device", "add", Device(), m_home.Path() + "/pc/old.bin", "--card", "1",
                       "--path", "/PALM/Launcher/Big.bin"})
                  .exitCode,
              0);
    SyncOk();
    const std::string big = PcFile(m_home, "Big.bin", 150000);
    ChangeCatalog([&](CFileCatalog& catalog) {
        ASSERT_NE(catalog.AddInstalledEntry(1, 0, 0, 0, 0, 0, 0, 0, 0, "Big.bin", big), nullptr);
    });

    CommandResult sync;
    {
        // The card takes no file past 100,000 bytes: the fourth chunk cannot be written.
        const CFileSizeLimit limit(100000);
        sync = Sync();
    }
    EXPECT_NE(sync.exitCode, 0);
    EXPECT_NE(sync.out.find("The handheld could not be written: "), std::string::npos) << sync.out;
    // The partial file is named: on a stock handheld, the PC's copy of it.
    const char* partial =
        TheHandheldForm() == EHandheldForm::kStock ? ".ovrq-copy.part" : ".ovrq-install.part";
    EXPECT_NE(sync.out.find(partial), std::string::npos) << sync.out;
    const nlohmann::json kept = ListedFile("Big.bin", "card1");
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(ReadBytes(Device() + "/card1" + kept["path"].get<std::string>()), old);
    EXPECT_EQ(CatalogEntry("Big.bin", 1).m_dwSize, old.size());
}

} // namespace
