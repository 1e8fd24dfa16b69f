// Moves and deletions queued by the desktop program's rules (and by orvane, which runs the
// same rules) are carried out on the handheld at the next HotSync.

#include <gtest/gtest.h>

#include <filesystem>

#include "desktop/storage/CEntryDeleter.h"
#include "desktop/storage/CPendingInstallQueue.h"
#include "desktop/storage/CStorageMover.h"
#include "handheld/device/CHandheldDevice.h"
#include "tests/e2e/HotSyncFixture.h"

namespace {

enum class EFrontEnd { Rules, Command };

class StorageMovesTest : public RoutedHotSyncTest<std::tuple<EHotSyncRoute, EFrontEnd>> {
protected:
    void SetUp() override { SyncOk(); }

    static CFileEntry* Find(CFileCatalog& catalog, const std::string& name,
                            std::uint16_t storage = 0) {
        for (CFileEntry* entry = catalog.GetFirst(); entry != nullptr; entry = catalog.GetNext()) {
            if (entry->m_strName == name && entry->m_wStorage == storage) {
                return entry;
            }
        }
        ADD_FAILURE() << name << " is not in the catalog";
        return nullptr;
    }
    // A filed file that is not in ROM, for the shortcut deletion.
    std::string FiledFile() const {
        for (const CFileEntry& entry : Catalog()) {
            if (entry.m_dwFolderId != 0 && !entry.IsSystemOrRom() && entry.IsInRam() &&
                entry.m_strName != "Sheet Pro" && entry.m_strName != "Travel Guide") {
                return entry.m_strName;
            }
        }
        ADD_FAILURE() << "no filed file";
        return {};
    }
    void Orvane(const std::vector<std::string>& args) const {
        const CommandResult result = RunCommand(ORVANE_ORVANE_PATH, args);
        EXPECT_EQ(result.exitCode, 0) << result.err << result.out;
    }
    // RAM to card, card to RAM, Delete File and Delete Shortcut, in one front end.
    void QueueChanges(const std::string& filed) {
        if (CaseOf() == EFrontEnd::Command) {
            Orvane({"move", "--user", kUser, "--to", "card1", "Sheet Pro"});
            Orvane({"move", "--user", kUser, "--to", "ram", "/PALM/Launcher/Atlas.pdb"});
            Orvane({"delete", "--user", kUser, "--yes", "Travel Guide"});
            Orvane({"delete", "--user", kUser, "--shortcut", filed});
            return;
        }
        ChangeCatalog([&](CFileCatalog& catalog) {
            CPendingInstallQueue installs(kUser);
            CStorageMover mover(catalog, installs, {});
            EXPECT_EQ(mover.MoveToCard({Find(catalog, "Sheet Pro")}, 1).nDone, 1);
            EXPECT_EQ(mover.MoveToRam({Find(catalog, "Atlas.pdb", 1)}).nDone, 1);
            CEntryDeleter deleter(catalog, installs);
            EXPECT_EQ(
                deleter.Delete({Find(catalog, "Travel Guide")}, EDeleteChoice::DeleteFile).nDone,
                1);
            EXPECT_EQ(deleter.Delete({Find(catalog, filed)}, EDeleteChoice::DeleteShortcut).nDone,
                      1);
        });
    }
};

TEST_P(StorageMovesTest, MovesAndDeletionsAreCarriedOutOnTheHandheld) {
    const std::string filed = FiledFile();
    ASSERT_NE(ListedFile(filed)["folder"], 0);
    QueueChanges(filed);
    SyncOk();

    EXPECT_EQ(ListedFile("Sheet Pro"), nullptr);
    ASSERT_NE(ListedFile("Sheet Pro.prc", "card1"), nullptr) << Listing();
    EXPECT_EQ(CatalogEntry("Sheet Pro.prc", 1).m_dwFlags, 0u);

    EXPECT_EQ(ListedFile("Atlas.pdb", "card1"), nullptr);
    EXPECT_FALSE(InCatalog("Atlas.pdb", 1));
    EXPECT_EQ(CatalogEntry("Atlas").m_dwFlags, 0u);
    EXPECT_NE(ListedFile("Atlas"), nullptr) << Listing();

    EXPECT_EQ(ListedFile("Travel Guide"), nullptr);
    EXPECT_FALSE(InCatalog("Travel Guide"));

    // The shortcut's file stays, unfiled on both sides.
    const nlohmann::json unfiled = ListedFile(filed);
    ASSERT_NE(unfiled, nullptr);
    EXPECT_EQ(unfiled["folder"], 0);
    EXPECT_EQ(CatalogEntry(filed).m_dwFolderId, 0u);
    EXPECT_EQ(CatalogEntry(filed).m_dwFlags, 0u);
}

// Both front ends on the direct route; the other routes with one, since the front end's work is
// done before the HotSync.
std::string FrontEndName(EFrontEnd frontEnd) {
    return frontEnd == EFrontEnd::Rules ? "DesktopRules" : "Orvane";
}
INSTANTIATE_TEST_SUITE_P(FrontEnds, StorageMovesTest,
                         ::testing::Combine(::testing::Values(EHotSyncRoute::Direct),
                                            ::testing::Values(EFrontEnd::Rules,
                                                              EFrontEnd::Command)),
                         RouteAndCaseTestName<EFrontEnd>(FrontEndName));
INSTANTIATE_TEST_SUITE_P(Routes, StorageMovesTest,
                         ::testing::Combine(::testing::ValuesIn(NetworkRoutes()),
                                            ::testing::Values(EFrontEnd::Command)),
                         RouteAndCaseTestName<EFrontEnd>(FrontEndName));

} // namespace

namespace {

class PendingInstallMoveTest : public HotSyncFixture {
protected:
    void SetUp() override { SyncOk(); }
};

TEST_F(PendingInstallMoveTest, RamInstallMovedToACardEndsUpOnTheCardOnly) {
    const std::string pcFile = m_home.Path() + "/Game.prc";
    WriteBytes(pcFile, {'G', 'a', 'm', 'e', 0, 1, 2, 3});
    const CommandResult queued = HotSync({"install", "--user", kUser, pcFile});
    ASSERT_EQ(queued.exitCode, 0) << queued.err;
    ChangeCatalog([&](CFileCatalog& catalog) {
        CFileEntry* game = catalog.AddInstalledEntry(0, 0, 0, 0, 0, 0, 0, 0, 0, "Game", pcFile);
        ASSERT_NE(game, nullptr);
        CPendingInstallQueue installs(kUser);
        EXPECT_EQ(CStorageMover(catalog, installs, {}).MoveToCard({game}, 1).nDone, 1);
        EXPECT_EQ(game->m_dwFlags, 0x0011u);
    });
    // Out of the install aide's queue (the user's folder's Install folder) before the HotSync.
    const std::string userFolder = DataFolder().substr(0, DataFolder().size() - 7); // "Orvane/"
    EXPECT_FALSE(std::filesystem::exists(userFolder + "Install/Game.prc"));
    SyncOk();
    const nlohmann::json onCard = ListedFile("Game.prc", "card1");
    ASSERT_NE(onCard, nullptr) << Listing();
    EXPECT_EQ(ReadBytes(Device() + "/card1" + onCard["path"].get<std::string>()),
              ReadBytes(pcFile));
    EXPECT_EQ(ListedFile("Game"), nullptr) << Listing();
    EXPECT_FALSE(InCatalog("Game"));
}

} // namespace

namespace {

// Moves queued one after another that bring a file back to where it is: the HotSync finds the
// file where it was, and it stays listed in its folder.
struct RoundTrip {
    const char* label;
    const char* entry; // as orvane takes it
    const char* name;  // as the catalog and the handheld name it
    std::uint16_t storage;
    std::vector<std::string> moves; // --to of each move, in order
};

void PrintTo(const RoundTrip& trip, std::ostream* out) {
    *out << trip.label;
}

class StorageRoundTripTest : public RoutedHotSyncTest<std::tuple<EHotSyncRoute, RoundTrip>> {
protected:
    void SetUp() override {
        CHandheldDevice device = CHandheldDevice::Open(Device());
        CDeviceSettings settings = device.Settings();
        settings.m_cards[1] = {CardKind::kSd, 8192, {}};
        settings.FillCardPaths();
        device.ChangeSettings(settings);
        SyncOk();
    }
};

TEST_P(StorageRoundTripTest, TheFileStaysListedInItsFolder) {
    const RoundTrip& trip = CaseOf();
    const CFileEntry before = CatalogEntry(trip.name, trip.storage);
    ASSERT_NE(before.m_dwFolderId, 0u);
    for (const std::string& to : trip.moves) {
        const CommandResult moved =
            RunCommand(ORVANE_ORVANE_PATH, {"move", "--user", kUser, "--to", to, trip.entry});
        ASSERT_EQ(moved.exitCode, 0) << moved.err << moved.out;
    }
    const std::string storageWord = trip.storage == 0 ? "RAM" : "card1";
    for (int sync = 0; sync < 2; ++sync) { // and a later HotSync keeps it
        SyncOk();
        ASSERT_TRUE(InCatalog(trip.name, trip.storage)) << "HotSync " << sync << "\n"
                                                        << HotSyncLog();
        const CFileEntry after = CatalogEntry(trip.name, trip.storage);
        EXPECT_EQ(after.m_dwDeviceId, before.m_dwDeviceId);
        EXPECT_EQ(after.m_dwFolderId, before.m_dwFolderId);
        EXPECT_EQ(after.m_dwFlags, 0u);
        const nlohmann::json listed = ListedFile(trip.name, storageWord);
        ASSERT_NE(listed, nullptr) << Listing();
        EXPECT_EQ(listed["folder"], before.m_dwFolderId);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Moves, StorageRoundTripTest,
    ::testing::Combine(
        ::testing::ValuesIn(RoutesButSerial()),
        ::testing::Values(
            RoundTrip{"RamToCard1AndBack", "Budget", "Budget", 0, {"card1", "ram"}},
            RoundTrip{"Card1ToCard2AndBack",
                      "/PALM/Launcher/Atlas.pdb",
                      "Atlas.pdb",
                      1,
                      {"card2", "card1"}},
            RoundTrip{
                "RamToCard1ToCard2AndBack", "Budget", "Budget", 0, {"card1", "card2", "ram"}})),
    RouteAndCaseTestName<RoundTrip>([](const RoundTrip& trip) { return trip.label; }));

} // namespace
