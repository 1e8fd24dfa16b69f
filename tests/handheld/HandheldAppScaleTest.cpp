// The handheld application on a device a HotSync holds: filing the files installed before the
// conduit runs looks at the device once, however many there are, a batch of moves is flushed
// to disk once and resolves the card's folder once, and a run of icon exports writes OVIconTemp
// once.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "handheld/app/CHandheldApp.h"
#include "handheld/device/CStockContent.h"
#include "palm/FourCharCode.h"
#include "platform/files/AtomicFile.h"
#include "tests/handheld/DeviceFixture.h"
#include "tests/support/FolderEvents.h"
#include "tests/support/LinearWork.h"

namespace {

std::string DatabaseName(std::size_t i) {
    return "Installed " + std::to_string(i);
}

std::string CardFileName(std::size_t i) {
    return "installed" + std::to_string(i) + ".txt";
}

// A HotSync that files n installed files, half RAM databases given by name and half card files
// given by a PC path: the install step puts them on the device, the conduit scans, reads
// OrvaneDB through the Sync Manager, and then files each.
std::uint64_t DecodesToFileInstalls(std::size_t n) {
    CDeviceFixture fixture;
    CHandheldDevice& device = fixture.Device();
    device.HoldForHotSync();
    for (std::size_t i = 0; i < n / 2; ++i) {
        device.Ram().Save(
            CStockContent(0).Application(DatabaseName(i), PalmCode("Inst"), 0, false));
        device.Card(1)->Write("/Installed/" + CardFileName(i), std::vector<std::uint8_t>{'x'});
    }
    CHandheldApp app(device);
    EXPECT_TRUE(app.FileScan().Ok());
    EXPECT_TRUE(app.WriteBack().Ok());
    for (std::size_t i = 0; i < n / 2; ++i) {
        EXPECT_TRUE(app.FileInstalled(0, 7, DatabaseName(i)).Ok()) << i;
        EXPECT_TRUE(app.FileInstalled(1, 7, "/home/ann/" + CardFileName(i)).Ok()) << i;
    }
    EXPECT_TRUE(app.WriteBack().Ok());
    return app.RecordsDecoded();
}

} // namespace

TEST(HandheldAppScaleTest, FilingInstalledFilesReadsTheCatalogOnce) {
    ExpectLinearWork(DecodesToFileInstalls, "records decoded", 200);
}

TEST(HandheldAppScaleTest, MovesOfABatchAreFlushedOnce) {
    CDeviceFixture fixture;
    CHandheldDevice& device = fixture.Device();
    device.HoldForHotSync();
    for (std::size_t i = 0; i < 40; ++i) {
        device.Ram().Save(
            CStockContent(0).Application(DatabaseName(i), PalmCode("Movd"), 0, false));
    }
    CHandheldApp app(device);
    ASSERT_TRUE(app.FileScan().Ok());
    ASSERT_TRUE(app.WriteBack().Ok());
    std::vector<std::uint32_t> ids;
    for (std::size_t i = 0; i < 40; ++i) {
        ids.push_back(*app.FindFile(0, DatabaseName(i)));
    }
    const std::uint64_t before = FileFlushesMade();
    const std::uint64_t resolved = device.Card(1)->RootResolutions();
    for (const std::uint32_t id : ids) {
        ASSERT_TRUE(app.MoveFile(id, 1, 0).Ok());
    }
    ASSERT_TRUE(app.WriteBack().Ok()); // the end of the requests: OrvaneDB and PrefsDB written

    // One flush of the device's file system; two per move and two per database before.
    EXPECT_EQ(FileFlushesMade() - before, 1u);
    EXPECT_TRUE(device.Card(1)->Find("/PALM/Launcher/" + DatabaseName(39) + ".prc"));
    EXPECT_LE(device.Card(1)->RootResolutions() - resolved, 1u) << "the card's folder";
}

TEST(HandheldAppScaleTest, IconExportsOfARunWriteTheTemporaryDatabaseOnce) {
    CDeviceFixture fixture;
    CHandheldDevice& device = fixture.Device();
    device.HoldForHotSync();
    CHandheldApp app(device);
    CFolderEvents ram(device.Ram().Folder());
    const std::vector<std::uint32_t> creators = {PalmCode("addr"), PalmCode("date"),
                                                 PalmCode("memo"), PalmCode("calc")};
    for (const std::uint32_t creator : creators) {
        ASSERT_TRUE(app.ExportIcons(creator).Ok()) << creator;
    }
    EXPECT_FALSE(device.Ram().Find("OVIconTemp")) << "not before the run ends";
    ASSERT_TRUE(app.WriteBack().Ok());

    EXPECT_EQ(ram.Replacements()["OVIconTemp.pdb"], 1);
    const std::optional<CPalmDatabase> temp = device.Ram().Load("OVIconTemp");
    ASSERT_TRUE(temp);
    EXPECT_EQ(temp->m_records.size(), 2 * creators.size()) << "a large and a small icon each";
    // A later run adds to what the Sync Manager left of it.
    ASSERT_TRUE(app.ExportIcons(PalmCode("addr")).Ok());
    ASSERT_TRUE(app.WriteBack().Ok());
    EXPECT_EQ(device.Ram().Load("OVIconTemp")->m_records.size(), 2 * creators.size() + 2);
}

TEST(HandheldAppScaleTest, FilingSeesWhatChangedWhileTheSyncManagerHadTheDatabases) {
    CDeviceFixture fixture;
    CHandheldDevice& device = fixture.Device();
    device.HoldForHotSync();
    CHandheldApp app(device);
    ASSERT_TRUE(app.FileScan().Ok());
    ASSERT_TRUE(app.FileInstalled(0, 3, "MemoDB").Ok());

    // Written through the Sync Manager, which first has the application write back.
    ASSERT_TRUE(app.WriteBack().Ok());
    device.Ram().Save(CStockContent(0).Application("Game", PalmCode("Game"), 0, false));
    device.Card(1)->Write("/Games/Atlas.pdb", std::vector<std::uint8_t>{'x'});
    EXPECT_TRUE(app.FileInstalled(0, 4, "Game").Ok());
    EXPECT_TRUE(app.FileInstalled(1, 5, "C:\\Atlas.pdb").Ok());
    EXPECT_EQ(app.FileInstalled(0, 4, "Missing").m_dwCode, AppResultCode::kNotFound);
    ASSERT_TRUE(app.WriteBack().Ok());
    EXPECT_TRUE(app.FindFile(0, "Game"));
    EXPECT_TRUE(app.FindFile(1, "/Games/Atlas.pdb"));
}
