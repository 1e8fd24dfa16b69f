// One run of changes on both sides, HotSynced by every route, must leave the desktop's files
// and the handheld's files byte for byte as the direct route leaves them.
//
// Dates are the one thing that legitimately differs: each run makes its handheld anew (the
// stock content takes the time of `device create` as its dates) and the HotSync stamps what it
// writes (databases it changes, OrvaneDB records of the files it moves or installs, and the
// catalog entries copied from them). So a 32-bit value that is a Palm date within the run's
// own time in both files, at the same place, counts as equal; card files are compared by path
// and content, not by their times. Two fields of a RAM database's header count how it was
// written, and the routes write differently: its modification number (the application on the
// device saves a database whole, the HotSync Manager of a stock handheld writes it over DLP
// record by record) and the seed of its next record id (records written over DLP come with the
// ids the HotSync Manager chose, and creating a database over DLP cannot set the seed, as on a
// real handheld). They are compared as 0. OrvaneDB's application block is left out: on a
// stock handheld the HotSync Manager keeps its fingerprint of the handheld's files there.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>

#include "catalog/PcId.h"
#include "handheld/pdb/CPalmDatabaseReader.h"
#include "handheld/pdb/CPalmDatabaseWriter.h"
#include "handheld/pdb/PalmDatabaseFile.h"
#include "palm/FourCharCode.h"
#include "tests/e2e/HotSyncFixture.h"
#include "tests/e2e/RunDates.h"

namespace {

namespace fs = std::filesystem;

using CFileBytes = std::map<std::string, std::vector<std::uint8_t>>;

// The fields of a database file's header that count how it was written: its modification
// number and the seed of its next record id.
constexpr std::size_t kModificationNumberAt = 48;
constexpr std::size_t kUniqueIdSeedAt = 68;

// OrvaneDB without its application block: a stock handheld's keeps there what its HotSync
// Manager needs to tell, without reading every record, that nothing changed.
std::vector<std::uint8_t> WithoutApplicationBlock(const std::vector<std::uint8_t>& bytes) {
    CPalmDatabase db = CPalmDatabaseReader(bytes, "OrvaneDB.pdb").Read();
    db.m_appInfo.clear();
    return CPalmDatabaseWriter(db).Write();
}

// The database file with its header's counts of how it was written set to 0.
std::vector<std::uint8_t> WithoutWriteCounts(std::vector<std::uint8_t> bytes) {
    for (const std::size_t at : {kModificationNumberAt, kUniqueIdSeedAt}) {
        if (bytes.size() >= at + 4) {
            std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                      bytes.begin() + static_cast<std::ptrdiff_t>(at + 4), 0);
        }
    }
    return bytes;
}

// The files a run left, by a name that says which side: "desktop/files.dat", "ram/Budget.pdb",
// "card1/PALM/Launcher/Atlas.pdb".
struct SRunResult {
    SRunTime time;
    CFileBytes files;
};

// The fixture's world on one route, as a test body of its own that the comparison runs.
class CRouteWorld : public HotSyncFixture {
public:
    explicit CRouteWorld(EHotSyncRoute route) : HotSyncFixture(route) {}
    void TestBody() override {}

    // The changes: queued installs into RAM and onto the card, moves both ways, a deletion and
    // a refiling on the desktop; a file added and one removed on the handheld. Then the
    // HotSync that carries them out, and one with nothing to do.
    void Run() {
        SyncOk();
        const std::uint32_t games = HandheldFolderId("Games");
        const std::uint32_t work = HandheldFolderId("Work");
        const std::string pc = m_home.Path() + "/pc/";
        fs::create_directories(pc);
        const std::string notes = pc + "notes.bin";
        WriteBytes(notes, std::vector<std::uint8_t>(70000, 0x5A));
        SavePalmDatabaseFile(pc + "Game.prc", GameApplication({0x4E, 0x75}));
        ASSERT_EQ(HotSync({"install", "--user", kUser, pc + "Game.prc"}).exitCode, 0);
        ChangeCatalog([&](CFileCatalog& catalog) {
            for (CFileEntry* e = catalog.GetFirst(); e != nullptr; e = catalog.GetNext()) {
                if (e->m_strName == "Sheet Pro") {
                    e->SetStorageCard(1);
                } else if (e->m_strName == "Atlas.pdb") {
                    e->SetStorageRam();
                } else if (e->m_strName == "Travel Guide") {
                    catalog.MarkDeleted(e);
                } else if (e->m_strName == "Budget") {
                    catalog.MoveToFolder(games, e);
                }
            }
            ASSERT_NE(catalog.AddInstalledEntry(1, work, 0, 0, 0, 0, 0, 0, 0, "notes.bin", notes),
                      nullptr);
            ASSERT_NE(
                catalog.AddInstalledEntry(0, games, 0, 0, 0, 0, 0, 0, 0, "Game", pc + "Game.prc"),
                nullptr);
        });
        const std::string memo = pc + "Handheld Memo.pdb";
        CPalmDatabase added;
        added.m_strName = "Handheld Memo";
        added.m_dwType = PalmCode("DATA");
        added.m_dwCreator = PalmCode("HnDm");
        added.AddRecord({'h', 'i'}, 0);
        SavePalmDatabaseFile(memo, added);
        ASSERT_EQ(HotSync({"device", "add", Device(), memo}).exitCode, 0);
        ASSERT_EQ(HotSync({"device", "rm", Device(), "Expenses"}).exitCode, 0);
        SyncOk();
        SyncOk();
    }

    CFileBytes Files() const {
        CFileBytes files;
        for (const auto& file : fs::directory_iterator(DataFolder())) {
            const std::string name = file.path().filename().string();
            if (name != "OVSyncLog.txt") { // it names the route's own steps
                files["desktop/" + name] = ReadBytes(file.path().string());
            }
        }
        for (const char* place : {"ram", "card1"}) {
            const fs::path root = Device() + "/" + place;
            for (const auto& file : fs::recursive_directory_iterator(root)) {
                if (!file.is_regular_file()) {
                    continue;
                }
                std::vector<std::uint8_t> bytes = ReadBytes(file.path().string());
                if (place == std::string("ram")) {
                    if (file.path().filename() == "OrvaneDB.pdb") {
                        bytes = WithoutApplicationBlock(bytes);
                    }
                    bytes = WithoutWriteCounts(std::move(bytes));
                }
                files[std::string(place) + "/" + fs::relative(file.path(), root).string()] =
                    std::move(bytes);
            }
        }
        return files;
    }
};

SRunResult RunOnRoute(EHotSyncRoute route) {
    // Ids the desktop's changes make come from the same draws in every run.
    std::uint32_t draws = 100;
    SetPcIdGeneratorForTesting([&draws] { return draws++; });
    SRunResult result;
    result.time = StartRunTime();
    CRouteWorld world(route);
    world.Run();
    CloseRunTime(result.time);
    result.files = world.Files();
    SetPcIdGeneratorForTesting({});
    return result;
}

// Every other route beside the direct route to the handheld with the application: the stock
// routes reach the same handheld (its content included) answering as one without it.
TEST(RouteComparisonTest, EveryRouteLeavesBothSidesAsTheDirectRouteDoes) {
    const SRunResult direct = RunOnRoute(EHotSyncRoute::Direct);
    if (::testing::Test::HasFatalFailure()) {
        return;
    }
    ASSERT_TRUE(direct.files.contains("desktop/files.dat"));
    ASSERT_TRUE(std::any_of(direct.files.begin(), direct.files.end(), [](const auto& file) {
        return file.first.ends_with("/notes.bin");
    })) << "the card install did not reach the card";
    std::vector<EHotSyncRoute> others = {EHotSyncRoute::DirectStock};
    others.insert(others.end(), NetworkRoutes().begin(), NetworkRoutes().end());
    for (const EHotSyncRoute route : others) {
        SCOPED_TRACE(RouteName(route));
        const SRunResult other = RunOnRoute(route);
        if (::testing::Test::HasFatalFailure()) {
            return;
        }
        for (const auto& [name, bytes] : direct.files) {
            const auto found = other.files.find(name);
            if (found == other.files.end()) {
                ADD_FAILURE() << name << " is missing";
                continue;
            }
            const std::optional<std::size_t> at =
                FirstDifference(bytes, direct.time, found->second, other.time);
            EXPECT_FALSE(at.has_value())
                << name << " differs at byte " << *at << " of " << bytes.size() << "/"
                << found->second.size() << ":\n  direct " << Hex(bytes, *at) << "\n  "
                << RouteName(route) << " " << Hex(found->second, *at);
        }
        for (const auto& [name, bytes] : other.files) {
            EXPECT_TRUE(direct.files.contains(name)) << name << " is left over";
        }
    }
}

} // namespace
