// The sync actions, the support dialogs, a failed stage and the desktop program's window, as a
// HotSync through the built conduit shows them in the sync log and the HotSync log.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>

#include "catalog/CIconList.h"
#include "catalog/COVDeskConfig.h"
#include "handheld/device/CStockContent.h"
#include "handheld/pdb/PalmDatabaseFile.h"
#include "palm/FourCharCode.h"
#include "platform/windows/CWindowRegistration.h"
#include "tests/e2e/HotSyncFixture.h"
#include "tests/e2e/RunOnTerminal.h"

namespace {

using Lines = std::vector<std::string>;

// What PreSyncProcess writes under actions 2 and 3 (every first HotSync runs as action 2).
const Lines kHandheldOverwritesCalls = {
    "PreSyncProcess: Begin",          "PalmCall_FolderInit: Begin",
    "PalmCall_FolderInit: End",       "PalmCall_InstallCardFiles: Begin",
    "PalmCall_InstallCardFiles: End", "PalmCall_FileScan: Begin",
    "PalmCall_FileScan: End",         "DeleteFilesToSync: Begin",
    "DeleteFilesToSync: End",         "PreSyncProcess: End"};
const Lines kDesktopOverwritesCalls = {"PreSyncProcess: Begin", "DeleteFilesToSync: Begin",
                                       "DeleteFilesToSync: End", "PreSyncProcess: End"};

Lines FirstLines(const Lines& lines, std::size_t count) {
    return {lines.begin(),
            lines.begin() + static_cast<std::ptrdiff_t>(std::min(count, lines.size()))};
}

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Deletes a file from files.dat as the desktop program would.
void QueueDeletion(CFileCatalog& catalog, const std::string& name) {
    for (CFileEntry* e = catalog.GetFirst(); e != nullptr; e = catalog.GetNext()) {
        if (e->m_strName == name) {
            catalog.MarkDeleted(e);
            return;
        }
    }
}

// The actions, on every route.
class SyncActionsTest : public RoutedHotSyncTest<EHotSyncRoute> {};

// The support dialogs, a failed stage and the desktop program's window: the conduit's own
// work, whatever the route.
class ConduitStagesTest : public HotSyncFixture {};

TEST_P(SyncActionsTest, FirstHotSyncAskedAsSynchronizeOrSlowRunsAsHandheldOverwrites) {
    for (const char* action : {"synchronize", "slow"}) {
        SCOPED_TRACE(action);
        std::filesystem::remove_all(DataFolder());
        SyncOk({"--action", action});
        EXPECT_EQ(FirstLines(SyncLogLines(), kHandheldOverwritesCalls.size()),
                  kHandheldOverwritesCalls);
        EXPECT_TRUE(InCatalog("Budget"));
    }
}

TEST_P(SyncActionsTest, HandheldOverwritesRebuildsTheDesktopFromTheHandheld) {
    SyncOk();
    ChangeCatalog([](CFileCatalog& catalog) { QueueDeletion(catalog, "Budget"); });
    const CommandResult sync = Sync({"--action", "handheld"});
    EXPECT_EQ(FirstLines(SyncLogLines(), kHandheldOverwritesCalls.size()),
              kHandheldOverwritesCalls);
    // No deletion was sent: the catalog is rebuilt from the handheld, which still has it.
    EXPECT_NE(ListedFile("Budget"), nullptr);
    EXPECT_TRUE(InCatalog("Budget"));
    // Every application has its icon already: nothing is asked for, and the HotSync does not
    // fail for want of a temporary icon database.
    EXPECT_EQ(sync.exitCode, 0) << sync.out;
    EXPECT_TRUE(Has(sync.out, "Orvane: OK")) << sync.out;
    EXPECT_NE(SyncLogLines().back(), "Icon Sync Failed");
    EXPECT_TRUE(Has(HotSyncLog(), "Orvane finished"));
}

TEST_P(SyncActionsTest, DesktopOverwritesMakesNoRemoteCallAndRewritesTheHandheldCatalog) {
    SyncOk();
    const std::uint32_t games = HandheldFolderId("Games");
    ChangeCatalog([&](CFileCatalog& catalog) {
        for (CFileEntry* e = catalog.GetFirst(); e != nullptr; e = catalog.GetNext()) {
            if (e->m_strName == "Budget") {
                catalog.MoveToFolder(games, e);
                return;
            }
        }
    });
    ASSERT_EQ(HotSync({"device", "rm", Device(), "Expenses"}).exitCode, 0);

    SyncOk({"--action", "desktop"});
    EXPECT_EQ(FirstLines(SyncLogLines(), 5), kDesktopOverwritesCalls);
    EXPECT_EQ(ListedFile("Budget")["folder"], games);
    EXPECT_EQ(CatalogEntry("Budget").m_dwFolderId, games);
    EXPECT_EQ(RamDatabase("OrvaneDB.pdb").m_records.size(), Catalog().size());
}

TEST_P(SyncActionsTest, DoNothingTouchesNeitherSideNorTheSyncLog) {
    SyncOk();
    ChangeCatalog([](CFileCatalog& catalog) { QueueDeletion(catalog, "Budget"); });
    const std::vector<std::uint8_t> log = ReadBytes(DataFile("OVSyncLog.txt"));
    const std::vector<std::uint8_t> files = ReadBytes(DataFile("files.dat"));

    SyncOk({"--action", "nothing"});
    EXPECT_EQ(ReadBytes(DataFile("OVSyncLog.txt")), log);
    EXPECT_EQ(ReadBytes(DataFile("files.dat")), files);
    EXPECT_NE(ListedFile("Budget"), nullptr);
    EXPECT_TRUE(Has(HotSyncLog(), "Orvane finished"));
}

INSTANTIATE_TEST_SUITE_P(Routes, SyncActionsTest, ::testing::ValuesIn(RoutesButSerial()),
                         RouteTestName);

TEST_F(ConduitStagesTest, SupportDialogsAnsweredNoSkipEveryStage) {
    SetOptions(0, 0, 1);
    const CommandResult sync = Sync(); // ORVANE_NONINTERACTIVE answers every question No
    ASSERT_EQ(sync.exitCode, 0) << sync.out << sync.err;
    for (const char* question : {"Run Stage 1?", "Run Stage 2?", "Run Stage 3?", "Run Stage 4?"}) {
        EXPECT_TRUE(Has(sync.out + sync.err, question)) << question;
    }
    EXPECT_TRUE(SyncLogLines().empty());
    for (const char* name : {"files.dat", "folder.dat", "ovdskc.dat", "iconList.dat"}) {
        EXPECT_FALSE(std::filesystem::exists(DataFile(name))) << name;
    }
    EXPECT_TRUE(Has(sync.out, "Orvane: OK"));
}

TEST_F(ConduitStagesTest, SupportDialogsAnsweredOnTheTerminalSkipTheStagesAnsweredNo) {
    SetOptions(0, 0, 1);
    const CommandResult sync = RunOnTerminal(
        ORVANE_HOTSYNC_PATH, {"sync", "--user", kUser, "--device", Device()}, "n\ny\ny\nn\n");
    ASSERT_EQ(sync.exitCode, 0) << sync.out;
    EXPECT_TRUE(Has(sync.out, "Run Stage 4?")) << sync.out;
    EXPECT_FALSE(std::filesystem::exists(DataFile("files.dat"))); // stage 1 skipped
    EXPECT_EQ(DesktopFolderNames(), (Lines{"Games", "Reading", "Work"}));
    EXPECT_NE(COVDeskConfig(DataFolder()).m_dwRamTotal, 0u);
    EXPECT_FALSE(std::filesystem::exists(DataFile("iconList.dat"))); // stage 4 skipped
}

TEST_F(ConduitStagesTest, FailedStageStopsTheLaterOnes) {
    SyncOk();
    CPalmDatabase fresh = CStockContent(0).Application("Fresh", PalmCode("FrSh"), 0, false);
    SavePalmDatabaseFile(m_home.Path() + "/Fresh.prc", fresh);
    ASSERT_EQ(HotSync({"device", "add", Device(), m_home.Path() + "/Fresh.prc"}).exitCode, 0);
    WriteBytes(DataFile("folder.dat"), {0x05, 0x00}); // cut short

    const CommandResult sync = Sync();
    EXPECT_NE(sync.exitCode, 0);
    EXPECT_TRUE(Has(sync.out, "Orvane: failed with 0x4001")) << sync.out;
    const Lines lines = SyncLogLines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_TRUE(Has(lines[lines.size() - 2], "folder.dat")) << lines[lines.size() - 2];
    EXPECT_EQ(lines.back(), "Folder Sync Failed");
    EXPECT_TRUE(InCatalog("Fresh"));                                  // the file stage ran
    EXPECT_FALSE(CIconList(DataFolder()).Contains(PalmCode("FrSh"))); // the icon stage did not
    EXPECT_TRUE(Has(HotSyncLog(), "Orvane finished"));
    EXPECT_TRUE(Has(HotSyncLog(), "HotSync completed with errors"));

    std::filesystem::remove(DataFile("folder.dat"));
    SyncOk();
    EXPECT_TRUE(CIconList(DataFolder()).Contains(PalmCode("FrSh")));
    EXPECT_TRUE(std::filesystem::exists(DataFile("FrSh_L.bmp")));
}

TEST_F(ConduitStagesTest, DesktopProgramIsClosedBeforeTheDataFilesAreRead) {
    SyncOk();
    // The desktop program saves its queued deletion when its window is closed.
    std::atomic<bool> closed = false;
    CWindowRegistration window("OrvaneDesktop", "Orvane Pro - Desktop 1.04", [&] {
        ChangeCatalog([](CFileCatalog& catalog) { QueueDeletion(catalog, "Budget"); });
        closed = true;
    });

    SyncOk();
    EXPECT_TRUE(closed);
    EXPECT_EQ(ListedFile("Budget"), nullptr);
    EXPECT_FALSE(InCatalog("Budget"));
}

} // namespace
