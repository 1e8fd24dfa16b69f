// RAM installs that the HotSync cannot make from the install queue: the queued copy is no
// database, or the handheld has no room for it. The HotSync completes with errors naming the
// file, the copy stays queued and the entry pending, and once the copy is put right the next
// HotSync installs it into its folder. A slow HotSync, where the handheld's files overwrite the
// catalog, keeps the install pending all the same.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "catalog/EntryFlags.h"
#include "handheld/device/CHandheldDevice.h"
#include "handheld/pdb/PalmDatabaseFile.h"
#include "palm/FourCharCode.h"
#include "tests/e2e/HotSyncFixture.h"

namespace fs = std::filesystem;

namespace {

// One way to spoil a queued copy. There is no mending function, because both tests put every case
// right the same way, by saving a one-resource Game over the queued file.
struct FailedCase {
    const char* label;
    // Spoils the queued copy of the install.
    std::function<void(const std::string& queued, const std::string& device)> spoil;
};

void PrintTo(const FailedCase& failed, std::ostream* out) {
    *out << failed.label;
}

// Builds a resource database with 60,000 bytes of data per resource, numbered from 1, so the
// caller sets its size through the count. The default of one makes the small database that is
// expected to install.
CPalmDatabase Game(std::size_t resources = 1) {
    CPalmDatabase db;
    db.m_strName = "Game";
    db.m_wAttributes = PalmDbAttr::kResource;
    db.m_dwType = PalmCode("appl");
    db.m_dwCreator = PalmCode("GaMe");
    for (std::size_t i = 0; i < resources; ++i) {
        db.m_resources.push_back({PalmCode("code"), static_cast<std::uint16_t>(i + 1),
                                  std::vector<std::uint8_t>(60000, 0x4E)});
    }
    return db;
}

class FailedRamInstallsTest : public HotSyncFixture,
                              public ::testing::WithParamInterface<FailedCase> {};

// Checks the slow HotSync's special risk: the handheld has no Game yet, so a catalog rebuilt from
// its files alone would lose the pending entry.
TEST_P(FailedRamInstallsTest, ASlowSyncKeepsTheInstallPendingToo) {
    SyncOk();
    const std::string pcFile = m_home.Path() + "/Game.prc";
    SavePalmDatabaseFile(pcFile, Game());
    const CommandResult installed =
        RunCommand(ORVANE_ORVANE_PATH, {"install", "--user", kUser, pcFile});
    ASSERT_EQ(installed.exitCode, 0) << installed.err;
    const std::string queued =
        m_home.Path() + "/.local/share/hotsync/" + kUser + "/Install/Game.prc";
    // Only the queued copy is spoiled; the PC file stays a valid database, and installing has
    // already succeeded.
    GetParam().spoil(queued, Device());

    EXPECT_EQ(Sync({"--action", "slow"}).exitCode, 1);
    EXPECT_TRUE(fs::exists(queued));
    ASSERT_TRUE(InCatalog("Game")) << "the install stays pending";
    // Tests the one bit that marks the install as still due, whatever other flags the entry
    // carries.
    EXPECT_NE(CatalogEntry("Game").m_dwFlags & OV_ENTRY_TO_RAM, 0u);

    // The mended copy takes the same name in the queue, so it belongs to the entry that is already
    // pending and no second install is run.
    SavePalmDatabaseFile(queued, Game());
    SyncOk({"--action", "slow"});
    ASSERT_NE(ListedFile("Game"), nullptr) << Listing();
    const std::vector<CFileEntry> entries = Catalog();
    // Looking the name up would succeed with two entries as well, so they are counted: a pending
    // entry left beside the handheld's own record would give 2.
    EXPECT_EQ(std::count_if(entries.begin(), entries.end(),
                            [](const CFileEntry& entry) { return entry.m_strName == "Game"; }),
              1)
        << "the handheld's record takes the pending entry's place";
    EXPECT_EQ(CatalogEntry("Game").m_dwFlags, 0u);
}

TEST_P(FailedRamInstallsTest, TheHotSyncNamesTheFileAndKeepsItQueued) {
    SyncOk();
    const std::uint32_t games = HandheldFolderId("Games");
    // A folder id other than 0 is needed for the folder checks at the end to mean anything, as 0
    // is what an entry without a chosen folder could show too.
    ASSERT_NE(games, 0u);
    const std::string pcFile = m_home.Path() + "/Game.prc";
    SavePalmDatabaseFile(pcFile, Game());
    const CommandResult installed =
        RunCommand(ORVANE_ORVANE_PATH,
                   {"install", "--user", kUser, "--folder", std::to_string(games), pcFile});
    ASSERT_EQ(installed.exitCode, 0) << installed.err;
    const std::string queued =
        m_home.Path() + "/.local/share/hotsync/" + kUser + "/Install/Game.prc";
    // Must hold before spoiling, because the spoiling functions write to this path themselves and
    // would hide an install that had queued nothing.
    ASSERT_TRUE(fs::is_regular_file(queued));
    GetParam().spoil(queued, Device());

    const CommandResult failed = Sync();
    EXPECT_EQ(failed.exitCode, 1) << failed.out << failed.err;
    EXPECT_NE(failed.out.find("Cannot install Game.prc: "), std::string::npos) << failed.out;
    EXPECT_NE(failed.out.find("\nHotSync completed with errors\n"), std::string::npos)
        << failed.out;
    EXPECT_NE(failed.err.find("Game.prc"), std::string::npos) << failed.err;
    const std::string log = HotSyncLog();
    EXPECT_NE(log.find("Error Cannot install Game.prc: "), std::string::npos) << log;
    EXPECT_NE(log.find("it stays queued for the next HotSync"), std::string::npos) << log;
    // The verdict has to be the last line of the log, after the error that names the file.
    EXPECT_TRUE(log.ends_with("HotSync completed with errors\n")) << log;
    EXPECT_TRUE(fs::exists(queued));
    EXPECT_EQ(ListedFile("Game"), nullptr);
    ASSERT_TRUE(InCatalog("Game")) << "the install stays pending";
    EXPECT_NE(CatalogEntry("Game").m_dwFlags & OV_ENTRY_TO_RAM, 0u);

    SavePalmDatabaseFile(queued, Game());
    SyncOk();
    const nlohmann::json game = ListedFile("Game");
    ASSERT_NE(game, nullptr) << Listing();
    // The folder was given only to the install command, and the mended database does not carry it,
    // so finding it here shows that the pending entry kept it through the failed HotSync.
    EXPECT_EQ(game["folder"], games) << HotSyncLog();
    EXPECT_EQ(CatalogEntry("Game").m_dwFlags, 0u);
    EXPECT_EQ(CatalogEntry("Game").m_dwFolderId, games);
    // Success empties the queue, otherwise the next HotSync would find the copy again.
    EXPECT_FALSE(fs::exists(queued));
}

INSTANTIATE_TEST_SUITE_P(
    Causes, FailedRamInstallsTest,
    ::testing::Values(
        FailedCase{"IsNoDatabase",
                   [](const std::string& queued, const std::string&) {
                       // Nine bytes of text cannot even fill the 78-byte header that a Palm
                       // database file starts with.
                       WriteBytes(queued, {'n', 'o', 't', ' ', 'a', ' ', 'p', 'r', 'c'});
                   }},
        FailedCase{"DoesNotFitInRam",
                   [](const std::string& queued, const std::string& device) {
                       // Rounding down and adding one always exceeds the free space: with 150,000
                       // bytes free, 150000 / 60000 + 1 is 3 resources, or 180,000 bytes of data.
                       // The device is opened here just to read that figure.
                       const std::uint64_t free = CHandheldDevice::Open(device).RamFreeBytes();
                       SavePalmDatabaseFile(queued, Game(free / 60000 + 1));
                   }}),
    [](const ::testing::TestParamInfo<FailedCase>& info) { return info.param.label; });

} // namespace
