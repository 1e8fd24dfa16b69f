// Requests the handheld refuses: the file stays where it is on the handheld, and the catalog
// shows it again, in its folder, after the HotSync that sent the request.

#include <gtest/gtest.h>

#include "handheld/device/CHandheldDevice.h"
#include "tests/e2e/HotSyncFixture.h"

namespace {

struct RefusedCase {
    const char* label;
    const char* file;
    bool fillCard1; // before the first HotSync
    std::function<void(CFileCatalog&, CFileEntry*)> queue;
};

void PrintTo(const RefusedCase& refused, std::ostream* out) {
    *out << refused.label;
}

class RefusedRequestsTest : public RoutedHotSyncTest<std::tuple<EHotSyncRoute, RefusedCase>> {
protected:
    void FileOnHandheld(const std::string& name, std::uint32_t folderId) const {
        const CommandResult filed =
            HotSync({"device", "file", Device(), name, "--folder", std::to_string(folderId)});
        ASSERT_EQ(filed.exitCode, 0) << filed.err;
    }
    // Card 1 filled up to its last byte by one card file.
    void FillCard1() const {
        const std::string path = m_home.Path() + "/filler.bin";
        WriteBytes(path,
                   std::vector<std::uint8_t>(CHandheldDevice::Open(Device()).Card(1)->FreeBytes()));
        const CommandResult added =
            HotSync({"device", "add", Device(), path, "--card", "1", "--path", "/filler.bin"});
        ASSERT_EQ(added.exitCode, 0) << added.err;
    }
};

TEST_P(RefusedRequestsTest, TheFileIsBackInItsFolderAfterTheHotSync) {
    const RefusedCase& refused = CaseOf();
    const std::uint32_t games = HandheldFolderId("Games");
    ASSERT_NE(games, 0u);
    FileOnHandheld(refused.file, games);
    if (refused.fillCard1) {
        FillCard1();
    }
    SyncOk();
    const CFileEntry before = CatalogEntry(refused.file);
    ASSERT_EQ(before.m_dwFolderId, games);
    ChangeCatalog([&](CFileCatalog& catalog) {
        CFileEntry* entry = catalog.FindByDeviceId(before.m_dwDeviceId);
        ASSERT_NE(entry, nullptr);
        refused.queue(catalog, entry);
    });

    SyncOk();
    ASSERT_TRUE(InCatalog(refused.file)) << HotSyncLog();
    const CFileEntry after = CatalogEntry(refused.file);
    EXPECT_EQ(after.m_dwDeviceId, before.m_dwDeviceId);
    EXPECT_EQ(after.m_dwFolderId, games);
    EXPECT_EQ(after.m_dwFlags, 0u);
    EXPECT_NE(ListedFile(refused.file), nullptr);
    EXPECT_NE(HotSyncLog().find("Remote call 6000"), std::string::npos) << HotSyncLog();

    SyncOk(); // and it stays
    EXPECT_EQ(CatalogEntry(refused.file).m_dwFolderId, games);
}

INSTANTIATE_TEST_SUITE_P(
    Requests, RefusedRequestsTest,
    ::testing::Combine(
        ::testing::ValuesIn(RoutesButSerial()),
        ::testing::Values(
            RefusedCase{"MoveToAFullCard", "Puzzle Scores", true,
                        [](CFileCatalog&, CFileEntry* entry) { entry->SetStorageCard(1); }},
            RefusedCase{"MoveToAMissingCard2", "Puzzle Scores", false,
                        [](CFileCatalog&, CFileEntry* entry) { entry->SetStorageCard(2); }},
            RefusedCase{"MoveOfARomApplication", "Memo Pad", false,
                        [](CFileCatalog&, CFileEntry* entry) { entry->SetStorageCard(1); }},
            RefusedCase{
                "DeleteOfARomApplication", "Memo Pad", false,
                [](CFileCatalog& catalog, CFileEntry* entry) { catalog.MarkDeleted(entry); }})),
    RouteAndCaseTestName<RefusedCase>([](const RefusedCase& refused) { return refused.label; }));

} // namespace
