// A first HotSync of a new handheld, and a second one with nothing changed.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <sys/stat.h>
#include <tuple>

#include "catalog/BmpReader.h"
#include "catalog/CIconList.h"
#include "catalog/COVDeskConfig.h"
#include "palm/FourCharCode.h"
#include "tests/e2e/HotSyncFixture.h"

namespace {

using RecordKey = std::tuple<std::uint32_t, std::uint8_t, std::vector<std::uint8_t>>;

// What a conduit could have written: every record's id, attributes and data.
std::map<std::string, std::vector<RecordKey>>
Records(const std::map<std::string, std::vector<CPalmRecord>>& databases) {
    std::map<std::string, std::vector<RecordKey>> keys;
    for (const auto& [name, records] : databases) {
        // A database without records gets no key at all, so one that gains its first record
        // between two snapshots changes the size of the map.
        for (const CPalmRecord& record : records) {
            keys[name].emplace_back(record.m_dwUniqueId, record.m_bAttributes, record.m_data);
        }
    }
    return keys;
}

std::set<std::uint32_t> IconListCreators(const std::string& folder) {
    std::set<std::uint32_t> creators;
    // The set folds repeated creators into one, so comparisons made with it tell which creators
    // have icons but not how many entries each has.
    CIconList(folder).ForEach([&](const CIconItem& item) { creators.insert(item.m_dwCreator); });
    return creators;
}

// Each test of this class runs once per route of EveryRoute(), so what it expects has to hold over
// the network and for a stock handheld as well.
class FirstHotSyncTest : public RoutedHotSyncTest<EHotSyncRoute> {
protected:
    // The creators of the handheld's RAM and ROM applications that carry icons.
    std::set<std::uint32_t> ApplicationsWithIcons() const {
        std::set<std::uint32_t> creators;
        for (const auto& file : std::filesystem::directory_iterator(Device() + "/ram")) {
            const CPalmDatabase db = RamDatabase(file.path().filename().string());
            // Both conditions are needed: an application without a tAIB resource 1000 gives the
            // desktop no icon to fetch, and would make the comparison with iconList.dat fail.
            if (db.m_dwType == PalmCode("appl") && db.FindResource(PalmCode("tAIB"), 1000)) {
                creators.insert(db.m_dwCreator);
            }
        }
        return creators;
    }
};

TEST_P(FirstHotSyncTest, FillsEveryDataFileAndFetchesTheIcons) {
    SyncOk();

    const nlohmann::json listing = Listing();
    const std::vector<CFileEntry> entries = Catalog();
    std::size_t reported = 0; // files in the handheld application's catalog (with a record id)
    for (const nlohmann::json& file : listing["files"]) {
        // Files without an id are unknown to the handheld's application, so files.dat is not
        // expected to hold them and they stay out of the count.
        if (!file.contains("id")) {
            continue;
        }
        ++reported;
        // The fixture gives the handheld one card only, so whatever is not in RAM is on storage 1.
        const std::uint16_t storage = file["storage"] == "RAM" ? 0 : 1;
        const CFileEntry* entry = FindEntry(entries, file["name"], storage);
        ASSERT_NE(entry, nullptr) << file;
        EXPECT_EQ(entry->m_dwDeviceId, file["id"].get<std::uint32_t>()) << file;
        EXPECT_EQ(entry->m_dwFolderId, file["folder"].get<std::uint32_t>()) << file;
        EXPECT_EQ(entry->m_dwFlags, 0u);
    }
    // Without this floor an empty listing and an empty catalog would agree, 0 with 0, and the test
    // would pass having checked nothing.
    EXPECT_GE(reported, 20u);
    // Each reported file was found above, so equal counts also rule out catalog entries that stand
    // for no file of the handheld.
    EXPECT_EQ(entries.size(), reported);
    EXPECT_EQ(DesktopFolderNames(), (std::vector<std::string>{"Games", "Reading", "Work"}));

    const COVDeskConfig desk(DataFolder());
    // The card's 8192 comes from the fixture's "sd:8192"; no second card is created, which is what
    // 0xFFFF shows below.
    EXPECT_EQ(desk.m_dwRamTotal, 16384u);
    EXPECT_EQ(desk.m_dwCard1Total, 8192u);
    EXPECT_EQ(desk.m_wCard1Kind, 1);
    EXPECT_EQ(desk.m_wCard2Kind, 0xFFFF);

    const std::set<std::uint32_t> withIcons = ApplicationsWithIcons();
    ASSERT_GE(withIcons.size(), 5u);
    EXPECT_EQ(IconListCreators(DataFolder()), withIcons);
    CIconList icons(DataFolder());
    for (const std::uint32_t creator : withIcons) {
        const std::string name = icons.Find(creator)->m_strName;
        // One name from the icon list leads to two bitmaps, told apart by their suffix: _S is 16
        // by 16 pixels, _L is 32 by 32.
        const CDib small = LoadBmpFile(DataFile(name + "_S.bmp"));
        const CDib large = LoadBmpFile(DataFile(name + "_L.bmp"));
        EXPECT_EQ(small.Width(), 16) << name;
        EXPECT_EQ(small.Height(), 16) << name;
        EXPECT_EQ(large.Width(), 32) << name;
        EXPECT_EQ(large.Height(), 32) << name;
    }
    EXPECT_TRUE(SyncLogHas("PreSyncProcess: End"));
    EXPECT_EQ(ListedFile("OVIconTemp"), nullptr); // the temporary database is gone
    const std::string log = HotSyncLog();
    EXPECT_NE(log.find("Orvane finished"), std::string::npos) << log;
    EXPECT_NE(log.find("Orvane: OK"), std::string::npos) << log;
}

TEST_P(FirstHotSyncTest, SecondHotSyncWithNothingChangedWritesNoRecord) {
    SyncOk();
    // Both snapshots are taken after a completed HotSync, so the changes the first one makes do
    // not count as differences.
    const auto handheldBefore = Records(RamRecords());
    std::map<std::string, std::vector<std::uint8_t>> desktopBefore;
    for (const char* name : {"files.dat", "folder.dat", "ovdskc.dat"}) {
        desktopBefore[name] = ReadBytes(DataFile(name));
    }
    const std::set<std::uint32_t> iconsBefore = IconListCreators(DataFolder());

    SyncOk();
    const auto handheldAfter = Records(RamRecords());
    ASSERT_EQ(handheldAfter.size(), handheldBefore.size());
    for (const auto& [name, records] : handheldAfter) {
        // The handheld application refreshes its memory figures itself at every request.
        if (name != "PrefsDB.pdb") {
            // Comparing inside EXPECT_TRUE makes a failure print the database's name instead of
            // the bytes of all its records.
            EXPECT_TRUE(records == handheldBefore.at(name)) << name << " was written";
        }
    }
    for (const auto& [name, bytes] : desktopBefore) {
        EXPECT_EQ(ReadBytes(DataFile(name)), bytes) << name;
    }
    EXPECT_EQ(IconListCreators(DataFolder()), iconsBefore);
    for (const std::string& line : SyncLogLines()) {
        EXPECT_EQ(line.find("; w: "), std::string::npos) << "an icon was converted: " << line;
    }
}

// Identity and change time of each file: a file replaced or rewritten shows a change.
std::map<std::string, std::pair<std::uintmax_t, std::int64_t>>
FileStamps(const std::vector<std::string>& paths) {
    std::map<std::string, std::pair<std::uintmax_t, std::int64_t>> stamps;
    for (const std::string& path : paths) {
        struct stat file {};
        // A path that cannot be read gets no stamp; the caller notices by comparing the number of
        // stamps with the number of paths.
        if (::stat(path.c_str(), &file) == 0) {
            // The inode changes when a new file is renamed over the old one, the time when the
            // file is written in place. Seconds and nanoseconds are joined into one number: 2 s
            // and 5 ns give 2000000005.
            stamps[path] = {file.st_ino,
                            std::int64_t{file.st_mtim.tv_sec} * 1000000000 + file.st_mtim.tv_nsec};
        }
    }
    return stamps;
}

// The test above compares contents, so a file rewritten with the same bytes passes there; the
// stamps catch it here.
TEST_P(FirstHotSyncTest, HotSyncWithNothingChangedReplacesNoFile) {
    SyncOk();
    SyncOk(); // PrefsDB takes the memory figures the first HotSync left
    std::vector<std::string> paths;
    for (const auto& file : std::filesystem::directory_iterator(Device() + "/ram")) {
        paths.push_back(file.path().string());
    }
    for (const char* name : {"files.dat", "folder.dat", "ovdskc.dat", "iconList.dat"}) {
        paths.push_back(DataFile(name));
    }
    const auto before = FileStamps(paths);
    ASSERT_EQ(before.size(), paths.size());

    SyncOk();
    const auto after = FileStamps(paths);
    // Only files that existed before are checked. The contains() test comes first because at()
    // throws for a file that has vanished.
    for (const auto& [path, stamp] : before) {
        EXPECT_TRUE(after.contains(path) && after.at(path) == stamp) << path << " was written";
    }
}

INSTANTIATE_TEST_SUITE_P(Routes, FirstHotSyncTest, ::testing::ValuesIn(EveryRoute()),
                         RouteTestName);

} // namespace
