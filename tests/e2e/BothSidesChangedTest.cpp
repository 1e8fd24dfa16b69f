// A file refiled and the folder tree changed on both sides: filePalmWins and folderPalmWins
// choose the side that wins.

#include <gtest/gtest.h>

#include "tests/e2e/HotSyncFixture.h"

namespace {

class BothSidesChangedTest : public RoutedHotSyncTest<EHotSyncRoute> {
protected:
    // Syncs once before each test, so that the desktop and the handheld start out agreeing and the
    // differences a later sync meets are the ones the test made.
    void SetUp() override { SyncOk(); }
};

// The desktop moves Budget to Games and the handheld moves it to Reading, so the folder it ends in
// shows which side won.
TEST_P(BothSidesChangedTest, FileRefiledOnBothSidesFollowsFilePalmWins) {
    struct Case {
        std::uint32_t filePalmWins;
        const char* winner; // the folder the file ends in on both sides
    };
    for (const Case c : {Case{0, "Games"}, Case{1, "Reading"}}) {
        SCOPED_TRACE(c.filePalmWins);
        // Looked up on the handheld but also used for the desktop's catalog below, which works
        // because both sides know a folder by the same id after a sync.
        const std::uint32_t games = HandheldFolderId("Games");
        const std::uint32_t reading = HandheldFolderId("Reading");
        // The first option is folderPalmWins and the second filePalmWins.
        SetOptions(0, c.filePalmWins);
        ChangeCatalog([&](CFileCatalog& catalog) {
            for (CFileEntry* e = catalog.GetFirst(); e != nullptr; e = catalog.GetNext()) {
                if (e->m_strName == "Budget") {
                    catalog.MoveToFolder(games, e);
                    break;
                }
            }
        });
        ASSERT_EQ(
            HotSync({"device", "file", Device(), "Budget", "--folder", std::to_string(reading)})
                .exitCode,
            0);

        SyncOk();
        const std::uint32_t winner = HandheldFolderId(c.winner);
        EXPECT_EQ(CatalogEntry("Budget").m_dwFolderId, winner);
        EXPECT_EQ(CatalogEntry("Budget").m_dwFlags, 0u);
        EXPECT_EQ(ListedFile("Budget")["folder"], winner);
        // Both sides agree from then on.
        SyncOk();
        EXPECT_EQ(CatalogEntry("Budget").m_dwFolderId, winner);
        EXPECT_EQ(ListedFile("Budget")["folder"], winner);
    }
}

// The winner's tree replaces the other whole, without merging: with folderPalmWins 0 "Desk 0"
// stays and "Hand 0" is gone from both sides, and with 1 "Hand 1" stays and "Desk 1" is gone.
TEST_P(BothSidesChangedTest, FoldersChangedOnBothSidesFollowFolderPalmWins) {
    struct Case {
        std::uint32_t folderPalmWins;
        // Must be in sorted order, as the handheld's names are sorted before they are compared
        // with it.
        std::vector<std::string> tree; // on both sides afterwards
    };
    for (const Case& c : {Case{0, {"Desk 0", "Games", "Reading", "Work"}},
                          Case{1, {"Games", "Hand 1", "Reading", "Work"}}}) {
        SCOPED_TRACE(c.folderPalmWins);
        SetOptions(c.folderPalmWins, 0);
        const std::string n = std::to_string(c.folderPalmWins);
        ChangeFolders([&](CFolderTree& tree) { ASSERT_NE(tree.CreateFolder(0, "Desk " + n), 0u); });
        ASSERT_EQ(HotSync({"device", "folder", "create", Device(), "Hand " + n}).exitCode, 0);

        SyncOk();
        EXPECT_EQ(DesktopFolderNames(), c.tree);
        std::vector<std::string> handheld;
        // Kept in a variable because the loop walks a reference into it, which must outlive the
        // loop.
        const nlohmann::json listing = Listing();
        for (const nlohmann::json& folder : listing["folders"]) {
            handheld.push_back(folder["name"]);
        }
        std::sort(handheld.begin(), handheld.end());
        EXPECT_EQ(handheld, c.tree);

        // Put the stock tree back on both sides for the next case.
        ChangeFolders([&](CFolderTree& tree) {
            std::vector<std::uint32_t> removed;
            for (CFolderNode* node = tree.GetFirst(); node != nullptr; node = tree.GetNext()) {
                // Only the winner's folder is left to find, as the checks above showed. The walk
                // stops once it is deleted, so the tree is not stepped through after the change.
                if (node->m_strName.starts_with("Desk") || node->m_strName.starts_with("Hand")) {
                    tree.DeleteFolder(node->m_dwFolderId, removed);
                    break;
                }
            }
        });
        // With folderPalmWins back at 0 the deletion made on the desktop stands. The handheld has
        // to lose "Desk 0" too, or its tree, which wins in the second case, would bring it back.
        SetOptions(0, 0);
        SyncOk();
        EXPECT_EQ(DesktopFolderNames(), (std::vector<std::string>{"Games", "Reading", "Work"}));
    }
}

// Each case files its file into the folder made by the side about to lose: Budget into the
// handheld's "Hand 0" while the desktop wins, Expenses into the desktop's "Desk 1" while the
// handheld wins. The sync drops that folder, and the file must not keep pointing to it.
TEST_P(BothSidesChangedTest, AFileWhoseFolderLostIsUnfiledOnBothSides) {
    struct Case {
        std::uint32_t folderPalmWins;
        const char* file;
        bool filedOnHandheld; // else on the desktop, into the folder that side made
    };
    for (const Case& c : {Case{0, "Budget", true}, Case{1, "Expenses", false}}) {
        SCOPED_TRACE(c.folderPalmWins);
        SetOptions(c.folderPalmWins, 0);
        // The number keeps the folder names of the two cases apart, since what the first case
        // leaves behind is not removed.
        const std::string n = std::to_string(c.folderPalmWins);
        std::uint32_t desk = 0;
        ChangeFolders([&](CFolderTree& tree) { desk = tree.CreateFolder(0, "Desk " + n); });
        ASSERT_EQ(HotSync({"device", "folder", "create", Device(), "Hand " + n}).exitCode, 0);
        if (c.filedOnHandheld) {
            const std::string hand = std::to_string(HandheldFolderId("Hand " + n));
            ASSERT_EQ(HotSync({"device", "file", Device(), c.file, "--folder", hand}).exitCode, 0);
        } else {
            ChangeCatalog([&](CFileCatalog& catalog) {
                // The entry to move is looked up in the catalog being changed, by the device id
                // that CatalogEntry gives for the name.
                catalog.MoveToFolder(desk,
                                     catalog.FindByDeviceId(CatalogEntry(c.file).m_dwDeviceId));
            });
        }

        SyncOk();
        const std::string line = std::string("Orvane: \"") + c.file +
                                 "\" was filed in a folder that no longer exists; it is unfiled";
        const std::string log = HotSyncLog();
        EXPECT_NE(log.find(line), std::string::npos) << log;
        // The first and the last match are at the same place, so there is just one.
        EXPECT_EQ(log.find(line), log.rfind(line)) << log; // named once
        // Folder 0 means unfiled.
        EXPECT_EQ(CatalogEntry(c.file).m_dwFolderId, 0u);
        EXPECT_EQ(CatalogEntry(c.file).m_dwFlags, 0u);
        EXPECT_EQ(ListedFile(c.file)["folder"], 0);

        SyncOk();
        // The file is already unfiled, so a second sync has nothing to report. The log read here
        // must no longer hold the first sync's line.
        EXPECT_EQ(HotSyncLog().find(line), std::string::npos);
        EXPECT_EQ(CatalogEntry(c.file).m_dwFolderId, 0u);
        EXPECT_EQ(ListedFile(c.file)["folder"], 0);
    }
}

// Only the handheld changes here, so no side has to win and the options are left alone.
TEST_P(BothSidesChangedTest, FolderDeletedOnTheHandheldGoesFromTheDesktop) {
    ASSERT_EQ(HotSync({"device", "folder", "delete", Device(),
                       std::to_string(HandheldFolderId("Reading"))})
                  .exitCode,
              0);
    SyncOk();
    EXPECT_EQ(DesktopFolderNames(), (std::vector<std::string>{"Games", "Work"}));
}

INSTANTIATE_TEST_SUITE_P(Routes, BothSidesChangedTest, ::testing::ValuesIn(RoutesButSerial()),
                         RouteTestName);

} // namespace
