// A handheld that answers one chosen DLP call with an error (`--fail CALL:N`) at each stage of a
// HotSync: the HotSync ends with a failure naming the call, the catalog stays true to the
// device, queued changes are kept, and the next HotSync heals.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "catalog/EntryFlags.h"
#include "handheld/pdb/PalmDatabaseFile.h"
#include "palm/FourCharCode.h"
#include "tests/e2e/HotSyncFixture.h"
#include "tests/support/FileSizeLimit.h"

namespace fs = std::filesystem;

namespace {

enum class EStage {
    First,             // the handheld's first HotSync
    Queued,            // one with a move, a deletion and installs to RAM and the card queued
    DesktopOverwrites, // the desktop's records written over the handheld's
};

struct SFailingCase {
    const char* fail; // the --fail value
    const char* call; // the call the failure must name
    EStage stage;
};

std::ostream& operator<<(std::ostream& out, const SFailingCase& failing) {
    return out << failing.fail << " at stage " << static_cast<int>(failing.stage);
}

using NameAndPlace = std::pair<std::string, std::uint16_t>;

std::uint16_t StorageNumber(const std::string& listed) {
    return listed == "RAM" ? 0 : static_cast<std::uint16_t>(listed.back() - '0');
}

class FailingHandheldTest : public HotSyncFixture,
                            public ::testing::WithParamInterface<SFailingCase> {
protected:
    void SetUp() override {
        if (GetParam().stage != EStage::First) {
            SyncOk({"--quiet"});
        }
        if (GetParam().stage == EStage::Queued) {
            QueueChanges();
        }
    }

    CommandResult Orvane(std::vector<std::string> args) const {
        args.insert(args.end(), {"--user", kUser, "--yes"});
        return RunCommand(ORVANE_ORVANE_PATH, args);
    }

    void QueueChanges() const {
        fs::create_directories(PcFolder());
        WriteBytes(PcFolder() + "notes.bin", std::vector<std::uint8_t>(40000, 0x5A));
        CPalmDatabase game = RamDatabase("Puzzle.prc"); // an application of another name
        game.m_strName = "Game";
        game.m_dwCreator = PalmCode("GaMe");
        SavePalmDatabaseFile(PcFolder() + "Game.prc", game);
        for (const std::vector<std::string>& change :
             {std::vector<std::string>{"move", "Puzzle Scores", "--to", "card1"},
              {"delete", "Travel Guide"},
              {"install", PcFolder() + "notes.bin", "--to", "card1"},
              {"install", PcFolder() + "Game.prc"}}) {
            const CommandResult queued = Orvane(change);
            ASSERT_EQ(queued.exitCode, 0) << change.front() << ": " << queued.err;
        }
    }

    std::string PcFolder() const { return m_home.Path() + "/pc/"; }
    std::string QueuedGame() const {
        return m_home.Path() + "/.local/share/hotsync/" + kUser + "/Install/Game.prc";
    }

    // The handheld's files by name and place, with their OrvaneDB ids (0 for those the handheld
    // application does not know, such as its own databases).
    std::map<NameAndPlace, std::uint32_t> DeviceFiles(bool known = true) const {
        std::map<NameAndPlace, std::uint32_t> files;
        const nlohmann::json listing = Listing();
        for (const nlohmann::json& file : listing["files"]) {
            if (file.contains("id") || !known) {
                files[{file["name"], StorageNumber(file["storage"])}] = file.value("id", 0u);
            }
        }
        return files;
    }

    // Every entry of files.dat with nothing queued stands for a file of the handheld, with its
    // record id when OrvaneDB (which a failed rewrite may have left short) still holds it.
    void ExpectCatalogTrueToDevice() const {
        const std::map<NameAndPlace, std::uint32_t> device = DeviceFiles(false);
        for (const CFileEntry& entry : Catalog()) {
            if (entry.m_dwFlags != 0) {
                continue;
            }
            const auto found = device.find({entry.m_strName, entry.m_wStorage});
            ASSERT_NE(found, device.end()) << entry.m_strName << " is not on the handheld";
            if (found->second != 0) {
                EXPECT_EQ(found->second, entry.m_dwDeviceId) << entry.m_strName;
            }
        }
    }

    // After a HotSync that completed: files.dat and the handheld list the same files.
    void ExpectCatalogEqualsDevice() const {
        std::map<NameAndPlace, std::uint32_t> catalog;
        for (const CFileEntry& entry : Catalog()) {
            EXPECT_EQ(entry.m_dwFlags, 0u) << entry.m_strName << " is still queued";
            catalog[{entry.m_strName, entry.m_wStorage}] = entry.m_dwDeviceId;
        }
        EXPECT_EQ(catalog, DeviceFiles());
    }

    // Each queued change is carried out on the handheld, or still queued for the next HotSync.
    void ExpectQueuedChangesKept(bool mustBeDone) const {
        const std::vector<CFileEntry> entries = Catalog();
        const auto queued = [&](const std::string& name, std::uint16_t storage,
                                std::uint32_t flag) {
            const CFileEntry* entry = FindEntry(entries, name, storage);
            return entry != nullptr && (entry->m_dwFlags & flag) != 0;
        };
        const struct {
            const char* what;
            bool done;
            bool pending;
        } changes[] = {
            {"the move to the card", ListedFile("Puzzle Scores.pdb", "card1") != nullptr,
             queued("Puzzle Scores", 1, OV_ENTRY_MOVE_TO_CARD) &&
                 ListedFile("Puzzle Scores") != nullptr},
            {"the deletion", ListedFile("Travel Guide") == nullptr, DeletionQueued("Travel Guide")},
            {"the card install", ListedFile("notes.bin", "card1") != nullptr,
             queued("notes.bin", 1, OV_ENTRY_TO_CARD)},
            {"the RAM install", ListedFile("Game") != nullptr, fs::exists(QueuedGame())},
        };
        for (const auto& change : changes) {
            if (mustBeDone) {
                EXPECT_TRUE(change.done) << change.what << " is not done";
            } else {
                EXPECT_TRUE(change.done || change.pending) << change.what << " is lost";
            }
        }
    }

    bool DeletionQueued(const std::string& name) const {
        CFileCatalog catalog(DataFolder());
        EXPECT_TRUE(catalog.Load());
        for (std::size_t i = 0; i < catalog.DeleteListCount(); ++i) {
            if (catalog.DeleteListAt(i)->m_strName == name) {
                return true;
            }
        }
        return false;
    }

    std::vector<std::string> SyncArgs() const {
        std::vector<std::string> args = {"--quiet"};
        if (GetParam().stage == EStage::DesktopOverwrites) {
            args.insert(args.end(), {"--action", "desktop"});
        }
        return args;
    }
};

TEST_P(FailingHandheldTest, TheHotSyncFailsNamingTheCallAndTheNextOneHeals) {
    const std::string filesDat = DataFile("files.dat");
    const std::optional<std::vector<std::uint8_t>> before =
        fs::exists(filesDat) ? std::optional(ReadBytes(filesDat)) : std::nullopt;

    std::vector<std::string> args = SyncArgs();
    args.insert(args.end(), {"--fail", GetParam().fail});
    const CommandResult failed = Sync(args);
    EXPECT_NE(failed.exitCode, 0) << failed.out;
    EXPECT_NE(failed.err.find(GetParam().call), std::string::npos) << failed.out << failed.err;
    const std::string log = HotSyncLog();
    EXPECT_NE(log.find(GetParam().call), std::string::npos) << log;
    EXPECT_TRUE(log.ends_with("HotSync completed with errors\n")) << log;
    if (fs::exists(filesDat) && (!before || ReadBytes(filesDat) != *before)) {
        ExpectCatalogTrueToDevice();
    }
    if (GetParam().stage == EStage::Queued) {
        ExpectQueuedChangesKept(false);
    }

    // The next HotSync is the user's usual one.
    SyncOk({"--quiet"});
    ExpectCatalogEqualsDevice();
    if (GetParam().stage == EStage::Queued) {
        ExpectQueuedChangesKept(true);
        EXPECT_FALSE(fs::exists(QueuedGame()));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Calls, FailingHandheldTest,
    ::testing::Values(SFailingCase{"OpenConduit:1", "OpenConduit", EStage::First},
                      SFailingCase{"CallApplication:1", "CallApplication", EStage::First},
                      SFailingCase{"OpenDB:1", "OpenDB", EStage::First},
                      SFailingCase{"ReadRecord:5", "ReadRecord", EStage::First},
                      SFailingCase{"ReadOpenDBInfo:1", "ReadOpenDBInfo", EStage::First},
                      SFailingCase{"CleanUpDatabase:1", "CleanUpDatabase", EStage::First},
                      SFailingCase{"CloseDB:1", "CloseDB", EStage::First},
                      SFailingCase{"DeleteDB:1", "DeleteDB", EStage::First},
                      SFailingCase{"FindDB:3", "FindDB", EStage::First},
                      SFailingCase{"CallApplication:5", "CallApplication", EStage::First},
                      SFailingCase{"AddSyncLogEntry:1", "AddSyncLogEntry", EStage::First},
                      SFailingCase{"EndOfSync:1", "EndOfSync", EStage::First},
                      SFailingCase{"CallApplication:1", "CallApplication", EStage::Queued},
                      SFailingCase{"CallApplication:2", "CallApplication", EStage::Queued},
                      SFailingCase{"0x28:3:not-enough-space", "CallApplication", EStage::Queued},
                      SFailingCase{"CallApplication:4", "CallApplication", EStage::Queued},
                      SFailingCase{"ReadNextModifiedRec:2", "ReadNextModifiedRec", EStage::Queued},
                      SFailingCase{"ResetSyncFlags:1", "ResetSyncFlags", EStage::Queued},
                      SFailingCase{"CloseDB:2", "CloseDB", EStage::Queued},
                      SFailingCase{"EndOfSync:1", "EndOfSync", EStage::Queued},
                      SFailingCase{"DeleteRecord:1", "DeleteRecord", EStage::DesktopOverwrites},
                      SFailingCase{"WriteRecord:10", "WriteRecord", EStage::DesktopOverwrites},
                      SFailingCase{"WriteRecord:28", "WriteRecord", EStage::DesktopOverwrites}));

using FailOptionTest = HotSyncFixture;

// A --fail value that does not fit is refused by name before anything is done.
TEST_F(FailOptionTest, BadFailValuesAreRefusedNamingThem) {
    for (const char* value : {"ReadRecord", "NoSuchCall:1", "ReadRecord:0", "ReadRecord:two",
                              "ReadRecord:1:nonsense", "0x99:1", "ReadRecord:1:0"}) {
        for (std::vector<std::string> args :
             {std::vector<std::string>{"sync", "--user", kUser, "--device", Device()},
              {"device", "connect", Device(), "127.0.0.1:1"}}) {
            args.insert(args.end(), {"--fail", value});
            const CommandResult refused = HotSync(args);
            EXPECT_EQ(refused.exitCode, 2) << value;
            EXPECT_NE(refused.err.find(std::string("\"") + value + "\""), std::string::npos)
                << refused.err;
        }
    }
    EXPECT_FALSE(fs::exists(DataFile("files.dat"))) << "no HotSync ran";
}

using HostileNamesTest = HotSyncFixture;

// Names with terminal controls (a database of the handheld's, the folder of the device) in a
// HotSync whose move of that database cannot be written: the handheld's answer names the file,
// and nothing of the controls reaches the terminal.
TEST_F(HostileNamesTest, AFailedMoveOfAFileNamedWithControlsPrintsNoControls) {
    const std::string device = m_home.Path() + "/dev\x1b]0;x\x07ice";
    ASSERT_EQ(HotSync({"device", "create", device, "--user", kUser, "--card1", "sd:8192"}).exitCode,
              0);
    const std::string name = "\x1b]0;owned\x07Evil";
    CPalmDatabase db;
    db.m_strName = name;
    db.m_dwType = PalmCode("DATA");
    db.m_dwCreator = PalmCode("EvIl");
    db.m_records.push_back({0, 1, std::vector<std::uint8_t>(60000, 0x41)});
    fs::create_directories(m_home.Path() + "/pc");
    SavePalmDatabaseFile(m_home.Path() + "/pc/Evil.pdb", db);
    ASSERT_EQ(HotSync({"device", "add", device, m_home.Path() + "/pc/Evil.pdb"}).exitCode, 0);
    const std::vector<std::string> sync = {"sync", "--user", kUser, "--device", device, "--quiet"};
    ASSERT_EQ(HotSync(sync).exitCode, 0);
    const CommandResult moved =
        RunCommand(ORVANE_ORVANE_PATH, {"move", name, "--to", "card1", "--user", kUser, "--yes"});
    ASSERT_EQ(moved.exitCode, 0) << moved.err;

    CommandResult failed;
    {
        const CFileSizeLimit limit(30000); // the copy onto the card cannot be written
        failed = HotSync(sync);
    }
    EXPECT_NE(failed.exitCode, 0) << failed.out;
    EXPECT_NE(failed.out.find("The handheld could not be written: Remote call 60003: "),
              std::string::npos)
        << failed.out;
    EXPECT_NE(failed.out.find("/dev\\x1b]0;x\\x07ice/card1/"), std::string::npos) << failed.out;
    for (const char control : {'\x1b', '\x07'}) {
        EXPECT_EQ((failed.out + failed.err).find(control), std::string::npos)
            << failed.out << failed.err;
    }
}

} // namespace
