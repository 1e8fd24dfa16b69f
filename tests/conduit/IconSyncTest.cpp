#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "catalog/BmpReader.h"
#include "catalog/CIconList.h"
#include "conduit/engine/SyncLog.h"
#include "conduit/module/CSyncJob.h"
#include "conduit/stages/CIconSync.h"
#include "conduit/stages/SyncStageTable.h"
#include "hotsync/syncmgr/ConduitInterface.h"
#include "palm/FourCharCode.h"
#include "platform/files/AtomicFile.h"
#include "tests/conduit/ConduitFixture.h"
#include "tests/conduit/IconRecords.h"

namespace {

constexpr std::uint32_t kMemo = PalmCode("memo");
constexpr std::uint32_t kDate = PalmCode("date");
constexpr std::uint32_t kAddr = PalmCode("addr");
constexpr std::uint32_t kTodo = PalmCode("todo");

class IconSyncTest : public ConduitFixture {
protected:
    SyncResult RunStage(std::int32_t action) {
        SyncLogStart(m_folder);
        return CIconSync(m_handheld, Properties(action)).Run();
    }
    // An application on the handheld that exports both icons under its creator's name.
    void AddApplication(const std::string& name, std::uint32_t creator) {
        m_handheld.AddApplication(name, creator);
        m_handheld.iconExports[creator] = ApplicationIconRecords(creator, PalmCodeText(creator));
    }
    void SaveIconList(std::initializer_list<std::uint32_t> creators) const {
        CIconList list(m_folder);
        for (const std::uint32_t creator : creators) {
            list.Add(creator, PalmCodeText(creator));
        }
        ASSERT_TRUE(list.Save());
    }
    std::vector<std::uint32_t> IconListCreators() const {
        std::vector<std::uint32_t> creators;
        CIconList(m_folder).ForEach(
            [&](const CIconItem& item) { creators.push_back(item.m_dwCreator); });
        std::sort(creators.begin(), creators.end());
        return creators;
    }
    std::vector<std::uint32_t> RequestedCreators() const {
        std::vector<std::uint32_t> creators;
        for (const FakeRemoteCall& call : m_handheld.remoteCalls) {
            EXPECT_EQ(call.action, 60008);
            EXPECT_EQ(call.creator, PalmCode("OVRQ"));
            EXPECT_EQ(call.type, PalmCode("appl"));
            EXPECT_EQ(call.params.size(), 8u);
            EXPECT_EQ(LoadBe(call.params, 0), 1u);
            creators.push_back(LoadBe(call.params, 4));
        }
        return creators;
    }
    static std::uint32_t LoadBe(const std::vector<std::uint8_t>& bytes, std::size_t at) {
        return static_cast<std::uint32_t>(bytes.at(at) << 24 | bytes.at(at + 1) << 16 |
                                          bytes.at(at + 2) << 8 | bytes.at(at + 3));
    }
    CDib Bitmap(const std::string& name, const char* suffix) const {
        return LoadBmpFile(m_folder + name + suffix + ".bmp");
    }
    bool CallsHave(const std::string& call) const {
        return std::count(m_handheld.calls.begin(), m_handheld.calls.end(), call) != 0;
    }
};

TEST_F(IconSyncTest, FetchesAndConvertsTheIconsOfApplicationsThatHaveNone) {
    SaveIconList({kMemo});
    AddApplication("MemoPad", kMemo);
    AddApplication("Datebook", kDate);
    AddApplication("Address", kAddr);
    m_handheld.AddDatabase("MemoDB").creator = kTodo; // not an application
    m_handheld.iconExports[kTodo] = ApplicationIconRecords(kTodo, "todo");

    ASSERT_EQ(RunStage(kSyncActionSynchronize), kSyncOk);
    // In the order the search finds them: by name here.
    EXPECT_EQ(RequestedCreators(), (std::vector<std::uint32_t>{kAddr, kDate}));
    EXPECT_EQ(IconListCreators(), (std::vector<std::uint32_t>{kAddr, kDate, kMemo}));
    for (const std::string name : {"addr", "date"}) {
        const CDib small = Bitmap(name, "_S");
        const CDib large = Bitmap(name, "_L");
        ASSERT_EQ(small.Width(), 16) << name;
        EXPECT_EQ(small.Height(), 16);
        ASSERT_EQ(large.Width(), 32) << name;
        EXPECT_EQ(large.Height(), 32);
        EXPECT_EQ(large.PixelAt(0, 0) & 0xFFFFFF, 0x000000u);
        EXPECT_EQ(large.PixelAt(1, 0) & 0xFFFFFF, 0xFFFFFFu);
    }
    EXPECT_FALSE(std::filesystem::exists(m_folder + "memo_S.bmp"));
    EXPECT_EQ(m_handheld.databases.count("OVIconTemp"), 0u);
    EXPECT_EQ(m_handheld.OpenHandles(), 0);
}

// The icon files are flushed to disk together before iconList.dat names them, not one by one.
TEST_F(IconSyncTest, TheIconsOfAStageAreFlushedOnce) {
    for (std::uint32_t i = 0; i < 8; ++i) {
        AddApplication("App" + std::to_string(i), PalmCode("Ap00") + i);
    }
    const std::uint64_t before = FileFlushesMade();
    ASSERT_EQ(RunStage(kSyncActionSynchronize), kSyncOk);
    EXPECT_EQ(IconListCreators().size(), 8u);
    // The icons once, iconList.dat and its folder; 34 before.
    EXPECT_LE(FileFlushesMade() - before, 3u);
}

TEST_F(IconSyncTest, TempDatabaseIsDeletedBeforeTheRequestsAndAfterTheRead) {
    AddApplication("Datebook", kDate);
    // Left over from a HotSync that was cut short: not converted.
    m_handheld.AddRecord("OVIconTemp", 1, 0, ApplicationIconRecords(kAddr, "addr")[0]);

    ASSERT_EQ(RunStage(kSyncActionSynchronize), kSyncOk);
    const auto& calls = m_handheld.calls;
    const auto firstDelete = std::find(calls.begin(), calls.end(), "DeleteDatabase OVIconTemp");
    const auto request = std::find(calls.begin(), calls.end(), "CallRemoteModule 60008");
    const auto open = std::find(calls.begin(), calls.end(), "OpenDatabase OVIconTemp");
    ASSERT_NE(request, calls.end());
    EXPECT_LT(firstDelete, request);
    EXPECT_LT(request, open);
    EXPECT_EQ(calls.back(), "DeleteDatabase OVIconTemp");
    EXPECT_FALSE(std::filesystem::exists(m_folder + "addr_L.bmp"));
    EXPECT_EQ(IconListCreators(), (std::vector<std::uint32_t>{kDate}));
    EXPECT_EQ(m_handheld.databases.count("OVIconTemp"), 0u);
}

TEST_F(IconSyncTest, EveryActionFetchesTheSameWayAndNothingToFetchIsNoFailure) {
    for (const std::int32_t action :
         {kSyncActionSynchronize, kSyncActionSlowSync, kSyncActionHandheldOverwrites,
          kSyncActionDesktopOverwrites}) {
        std::filesystem::remove(DataFile("iconList.dat"));
        m_handheld.databases.clear();
        m_handheld.remoteCalls.clear();
        AddApplication("Datebook", kDate);
        EXPECT_EQ(RunStage(action), kSyncOk) << action;
        EXPECT_EQ(RequestedCreators(), std::vector<std::uint32_t>{kDate}) << action;
        EXPECT_EQ(IconListCreators(), std::vector<std::uint32_t>{kDate}) << action;

        // The application has its icon now: nothing is asked for or read, and the stage
        // succeeds under every action, handheld-overwrites included.
        m_handheld.calls.clear();
        EXPECT_EQ(RunStage(action), kSyncOk) << action;
        EXPECT_FALSE(CallsHave("CallRemoteModule 60008")) << action;
        EXPECT_FALSE(CallsHave("OpenDatabase OVIconTemp")) << action;
        EXPECT_EQ(m_handheld.databases.count("OVIconTemp"), 0u) << action;
    }
    m_handheld.calls.clear();
    EXPECT_EQ(RunStage(kSyncActionDoNothing), kSyncOk);
    EXPECT_FALSE(CallsHave("FindDbByTypeCreator"));
}

TEST_F(IconSyncTest, UnusableIconStopsThePassAndItsCreatorIsStillRecorded) {
    AddApplication("Address", kAddr);
    AddApplication("Datebook", kDate);
    AddApplication("ToDo", kTodo);
    m_handheld.iconExports[kDate] = {IconTempRecord(kDate, true, "date", OneBitIconFamily(40))};

    EXPECT_EQ(RunStage(kSyncActionSynchronize), CIconSync::kIconUnusable);
    EXPECT_EQ(Bitmap("addr", "_S").Width(), 16);
    EXPECT_FALSE(std::filesystem::exists(m_folder + "date_L.bmp"));
    EXPECT_FALSE(std::filesystem::exists(m_folder + "todo_L.bmp"));
    EXPECT_EQ(IconListCreators(), (std::vector<std::uint32_t>{kAddr, kDate}));
    EXPECT_TRUE(LogHas("Icon date refused: its bitmap cannot be read"));
    EXPECT_EQ(m_handheld.databases.count("OVIconTemp"), 0u);

    // The next HotSync asks only for the icon it never reached.
    m_handheld.remoteCalls.clear();
    EXPECT_EQ(RunStage(kSyncActionSynchronize), kSyncOk);
    EXPECT_EQ(RequestedCreators(), std::vector<std::uint32_t>{kTodo});
    EXPECT_EQ(Bitmap("todo", "_L").Width(), 32);
}

TEST_F(IconSyncTest, NameThatCannotBeAFileNameFailsWithoutWritingOutsideTheFolder) {
    AddApplication("Datebook", kDate);
    m_handheld.iconExports[kDate] = ApplicationIconRecords(kDate, "../date");

    EXPECT_EQ(RunStage(kSyncActionSynchronize), CIconSync::kIconUnusable);
    EXPECT_FALSE(std::filesystem::exists(m_folder + "../date_L.bmp"));
    EXPECT_TRUE(
        LogHas("Icon of creator 0x64617465 refused: its name cannot be used as a file name"));

    // The handheld's line ends become the desktop's before the name is judged and recorded.
    AddApplication("Memo Pad", kMemo);
    m_handheld.iconExports[kMemo] = ApplicationIconRecords(kMemo, "Memo\nPad");
    EXPECT_EQ(RunStage(kSyncActionSynchronize), CIconSync::kIconUnusable);
    ASSERT_NE(CIconList(m_folder).Find(kMemo), nullptr);
    EXPECT_EQ(CIconList(m_folder).Find(kMemo)->m_strName, "Memo\r\nPad");
}

TEST_F(IconSyncTest, DirectColourOnlyAndShortRecordsWriteNothingAndDoNotFail) {
    AddApplication("Datebook", kDate);
    AddApplication("ToDo", kTodo);
    m_handheld.iconExports[kDate] = {IconTempRecord(kDate, false, "date", DirectColourIconFamily()),
                                     {0x64, 0x61, 0x74}};

    EXPECT_EQ(RunStage(kSyncActionSynchronize), kSyncOk);
    EXPECT_FALSE(std::filesystem::exists(m_folder + "date_S.bmp"));
    EXPECT_EQ(Bitmap("todo", "_S").Width(), 16);
    EXPECT_EQ(IconListCreators(), (std::vector<std::uint32_t>{kDate, kTodo}));
    const std::vector<std::string> lines = LogLines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) {
                                return line.starts_with("OVIconTemp: record ") &&
                                       line.ends_with(" is shorter than its layout; skipped");
                            }),
              1);
}

TEST_F(IconSyncTest, FailedIconStageIsLoggedByTheJob) {
    WriteCatalog({});
    AddApplication("Datebook", kDate);
    m_handheld.iconExports[kDate] = {IconTempRecord(kDate, true, "date", OneBitIconFamily(40))};

    EXPECT_EQ(CSyncJob(m_handheld, Properties(kSyncActionSynchronize), DefaultSyncStages()).Run(),
              CIconSync::kIconUnusable);
    EXPECT_TRUE(LogHas("Icon Sync Failed"));
    ASSERT_EQ(m_handheld.logEntries.size(), 1u);
    EXPECT_EQ(m_handheld.logEntries[0].text, "Orvane");
}

TEST_F(IconSyncTest, DamagedIconListFailsTheStageAndIsLeftAsItWas) {
    WriteCatalog({});
    AddApplication("Datebook", kDate);
    const std::vector<std::uint8_t> damaged = {0x0C, 'i', 'c', 'o', 'n'}; // cut short
    WriteBytes(DataFile("iconList.dat"), damaged);

    EXPECT_EQ(CSyncJob(m_handheld, Properties(kSyncActionSynchronize), DefaultSyncStages()).Run(),
              kSyncErrGeneric);
    EXPECT_TRUE(LogHas("Icon Sync Failed"));
    EXPECT_EQ(ReadBytes(DataFile("iconList.dat")), damaged);
    EXPECT_FALSE(CallsHave("CallRemoteModule 60008"));
}

} // namespace
