// What the simulated handheld answers, call by call, checked against what real handhelds do.

#include <algorithm>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "handheld-interface/OrvaneApp.h"
#include "handheld/device/CHandheldDevice.h"
#include "handheld/device/CStockContent.h"
#include "handheld/dlpserver/CDeviceDlpServer.h"
#include "handheld/dlpserver/CInMemoryTransport.h"
#include "hotsync/dlp/DlpCalls.h"
#include "hotsync/dlp/DlpMessage.h"
#include "palm/FourCharCode.h"
#include "palm/PalmDate.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

namespace C = DlpCommand;

constexpr std::uint32_t kDate = 3'600'000'000u; // 2018-01-27
constexpr std::uint16_t kCardNotPresent = 0x2903;
constexpr std::uint16_t kInvalidSlot = 0x2904;

// A desktop's session with the simulated handheld of a stock device with a card in slot 1.
class CSessionWithDevice {
public:
    explicit CSessionWithDevice(const std::string& folder)
        : m_device(CHandheldDevice::Open(folder)), m_server(m_device), m_transport(m_server),
          m_session(m_transport) {}

    CDlpSession& Session() { return m_session; }
    CDeviceDlpServer& Server() { return m_server; }
    const CHandheldDevice& Device() const { return m_device; }

    SDlpResult Call(std::uint8_t command, std::uint8_t arg, const CDlpFields& fields) {
        return m_session.TryCall(command, {{arg, fields}});
    }
    SDlpResult Call(std::uint8_t command, const CDlpFields& fields) {
        return Call(command, DlpArg::kFirst, fields);
    }
    std::uint8_t Open(const std::string& name) {
        return m_session.OpenDb(name, DlpOpenMode::kRead | DlpOpenMode::kWrite);
    }
    // The answer's bytes as the handheld sends them.
    SDlpResponse RawAnswer(std::uint8_t command, std::uint8_t arg, const CDlpFields& fields) {
        SDlpRequest request;
        request.m_bCommand = command;
        request.m_args.push_back(
            {arg, EncodeDlpFields(FindDlpCall(command)->RequestArg(arg)->m_fields, fields)});
        return SDlpResponse::Decode(m_server.Answer(request).Encode());
    }

private:
    CHandheldDevice m_device;
    CDeviceDlpServer m_server;
    CInMemoryTransport m_transport;
    CDlpSession m_session;
};

class DeviceDlpServerTest : public ::testing::Test {
protected:
    DeviceDlpServerTest() {
        CDeviceSettings settings;
        settings.m_strUserName = "Ann";
        settings.m_dwUserId = 7;
        settings.m_cards[0] = CCardSlot{CardKind::kSd, 8192, ""};
        CStockContent(kDate).Fill(CHandheldDevice::Create(Folder(), settings));
    }

    std::string Folder() const { return m_dir.File("palm"); }
    CHandheldDevice Device() const { return CHandheldDevice::Open(Folder()); }
    CPalmDatabase Ram(const std::string& name) const { return *Device().Ram().Load(name); }
    // Changes a database of the device, as a person on the handheld would.
    void Edit(const std::string& name, const std::function<void(CPalmDatabase&)>& change) const {
        CPalmDatabase db = Ram(name);
        change(db);
        Device().Ram().Save(db);
    }

    CTempDir m_dir;
};

TEST_F(DeviceDlpServerTest, StorageInfoIsLaidOutAsRealHandheldsSendIt) {
    CSessionWithDevice handheld(Folder());
    const SDlpResponse raw = handheld.RawAnswer(C::kReadStorageInfo, DlpArg::kFirst,
                                                CDlpFields().SetNumber("cardNo", 0));
    ASSERT_EQ(raw.m_wError, 0);
    ASSERT_NE(raw.Find(DlpArg::kSecond), nullptr);
    EXPECT_EQ(raw.Find(DlpArg::kSecond)->m_data.size(), 20u); // two counts, 16 reserved bytes

    const SDlpResult storage = handheld.Session().ReadStorageInfo(0);
    const CDlpFields& card = storage.Arg(DlpArg::kFirst).Entries("cards").at(0);
    EXPECT_EQ(card.m_bEntrySize % 2, 0);
    // Names are counted without a NUL: "PalmCard" is 8 long.
    EXPECT_EQ(card.Text("cardName"), "PalmCard");
    EXPECT_EQ(card.Number("cardNameLength"), 8u);
    EXPECT_EQ(card.Number("manufacturerNameLength"), card.Text("manufacturerName").size());
    EXPECT_GT(storage.Arg(DlpArg::kSecond).Number("ramDbCount"), 5u);
}

TEST_F(DeviceDlpServerTest, UserInformationClockAndNetSyncSettingsAreKept) {
    const std::uint32_t clock = PalmDateNow() - 86'400; // a desktop a day behind
    {
        CSessionWithDevice handheld(Folder());
        handheld.Session().WriteUserInfo(CDlpFields()
                                             .SetNumber("userId", 99)
                                             .SetNumber("viewerId", 5)
                                             .SetNumber("lastSyncPc", 0x12345678)
                                             .SetBytes("lastSyncDate", PalmToDlpDate(kDate))
                                             .SetNumber("modifiedFields", 0xF8)
                                             .SetText("userName", "Bob Smith"));
        handheld.Session().SetSysDateTime(PalmToDlpDate(clock));
        handheld.Session().WriteNetSyncInfo(CDlpFields()
                                                .SetNumber("modifiedFields", 0xF0)
                                                .SetNumber("lanSyncOn", 0)
                                                .SetText("hostName", "desk")
                                                .SetText("hostAddress", "10.0.0.2")
                                                .SetText("subnetMask", "255.0.0.0"));
        const CDlpFields before = handheld.Session().ReadUserInfo();
        EXPECT_EQ(DlpDateToPalm(before.Bytes("successfulSyncDate")), 0u); // not ended yet
        handheld.Session().EndOfSync(0);
    }
    CSessionWithDevice again(Folder());
    const CDlpFields user = again.Session().ReadUserInfo();
    EXPECT_EQ(user.Text("userName"), "Bob Smith");
    EXPECT_EQ(user.Number("userNameLength"), 10u); // with its NUL, as handhelds count it
    EXPECT_EQ(user.Number("userId"), 99u);
    EXPECT_EQ(user.Number("viewerId"), 5u);
    EXPECT_EQ(user.Number("lastSyncPc"), 0x12345678u);
    EXPECT_EQ(DlpDateToPalm(user.Bytes("lastSyncDate")), kDate);
    EXPECT_EQ(DlpDateToPalm(user.Bytes("successfulSyncDate")), kDate); // the sync ended well
    const std::uint32_t now = DlpDateToPalm(again.Session().GetSysDateTime().Bytes("dateTime"));
    EXPECT_NEAR(static_cast<double>(now), static_cast<double>(clock), 5.0);
    const CDlpFields net = again.Session().ReadNetSyncInfo();
    EXPECT_EQ(net.Number("lanSyncOn"), 0u);
    EXPECT_EQ(net.Text("hostName"), "desk");
    EXPECT_EQ(net.Text("hostAddress"), "10.0.0.2");
    EXPECT_EQ(net.Text("subnetMask"), "255.0.0.0");
    EXPECT_EQ(again.Device().Settings().m_strUserName, "Bob Smith");

    // Only the fields named change; a sync that ends badly is not a successful one.
    again.Session().WriteUserInfo(CDlpFields()
                                      .SetNumber("userId", 1)
                                      .SetBytes("lastSyncDate", PalmToDlpDate(kDate + 60))
                                      .SetNumber("modifiedFields", 0x20));
    again.Session().EndOfSync(3);
    const CDeviceSettings settings = Device().Settings();
    EXPECT_EQ(settings.m_dwUserId, 99u);
    EXPECT_EQ(settings.m_dwLastSyncDate, kDate + 60);
    EXPECT_EQ(settings.m_dwSuccessfulSyncDate, kDate);
}

TEST_F(DeviceDlpServerTest, DatabaseDescriptionsAreThoseOfRealHandhelds) {
    CSessionWithDevice handheld(Folder());
    for (const bool rom : {false, true}) {
        const SDlpResult list = handheld.Call(
            C::kReadDbList,
            CDlpFields().SetNumber("flags", (rom ? DlpListFlags::kRom : DlpListFlags::kRam) |
                                                DlpListFlags::kMultiple));
        ASSERT_EQ(list.m_wError, 0);
        for (const CDlpFields& entry : list.Arg(DlpArg::kFirst).Entries("databases")) {
            EXPECT_EQ(entry.Number("miscFlags"), rom ? 0u : 0x40u) << entry.Text("name");
            EXPECT_EQ(entry.m_bEntrySize % 2, 0) << entry.Text("name");
        }
    }
    const auto attributesOf = [&](const SDlpResult& found) {
        return found.Arg(DlpArg::kFirst).Entries("info").at(0).Number("attributes");
    };
    const CDlpFields byName =
        CDlpFields().SetNumber("options", DlpFindOptions::kInfo).SetText("name", "MemoDB");
    EXPECT_EQ(attributesOf(handheld.Call(C::kFindDb, byName)) & PalmDbAttr::kOpen, 0u);
    const std::uint8_t memo = handheld.Open("MemoDB");
    EXPECT_NE(attributesOf(handheld.Session().FindDbByHandle(memo, DlpFindOptions::kInfo |
                                                                       DlpFindOptions::kSizes)) &
                  PalmDbAttr::kOpen,
              0u);
    EXPECT_NE(attributesOf(handheld.Call(C::kFindDb, byName)) & PalmDbAttr::kOpen, 0u);
    // The stock MemoDB's application block is as long as the real one's.
    EXPECT_EQ(handheld.Session()
                  .FindDbByHandle(memo, DlpFindOptions::kSizes)
                  .Arg(DlpArg::kSecond)
                  .Number("appBlockSize"),
              282u);
}

TEST_F(DeviceDlpServerTest, FindDbByTypeAndCreatorWalksTheDatabasesThatMatch) {
    CSessionWithDevice handheld(Folder());
    std::vector<std::string> expected;
    for (const CRamDatabaseInfo& info : Device().Ram().List()) {
        if (info.m_dwType == PalmCode("appl")) {
            expected.push_back(info.m_strName);
        }
    }
    std::vector<std::string> found;
    for (std::uint32_t search = DlpFindSearch::kNewSearch;; search = 0) {
        const SDlpResult result =
            handheld.Call(C::kFindDb, DlpArg::kThird,
                          CDlpFields()
                              .SetNumber("options", DlpFindOptions::kInfo | DlpFindOptions::kSizes)
                              .SetNumber("searchFlags", search)
                              .SetNumber("type", PalmCode("appl")));
        if (result.m_wError != 0) {
            EXPECT_EQ(result.m_wError, DlpError::kNotFound);
            break;
        }
        found.push_back(result.Arg(DlpArg::kFirst).Entries("info").at(0).Text("name"));
        ASSERT_LE(found.size(), expected.size());
    }
    EXPECT_EQ(found, expected);
    const SDlpResult memo = handheld.Call(C::kFindDb, DlpArg::kThird,
                                          CDlpFields()
                                              .SetNumber("options", DlpFindOptions::kInfo)
                                              .SetNumber("searchFlags", DlpFindSearch::kNewSearch)
                                              .SetNumber("type", PalmCode("DATA"))
                                              .SetNumber("creator", PalmCode("memo")));
    ASSERT_EQ(memo.m_wError, 0);
    EXPECT_EQ(memo.Arg(DlpArg::kFirst).Entries("info").at(0).Text("name"), "MemoDB");
}

TEST_F(DeviceDlpServerTest, ChangesAreStampedWithTheHandheldsTime) {
    const std::uint32_t before = PalmDateNow();
    {
        CSessionWithDevice handheld(Folder());
        CPalmDatabase header;
        header.m_strName = "Installed";
        header.m_dwType = PalmCode("DATA");
        const std::uint8_t created = handheld.Session().CreateDb(header);
        handheld.Session().WriteRecord(created, CPalmRecord{0, 0, {1}});
        handheld.Session().CloseDb(created);
        const std::uint8_t memo = handheld.Open("MemoDB");
        handheld.Session().WriteRecord(memo, CPalmRecord{0, 0, {'h', 'i', 0}});
        handheld.Session().CloseDb(memo);
    }
    const CPalmDatabase installed = Ram("Installed");
    EXPECT_GE(installed.m_dwCreationDate, before);
    EXPECT_LE(installed.m_dwCreationDate, PalmDateNow());
    EXPECT_GE(installed.m_dwModificationDate, installed.m_dwCreationDate);
    const CPalmDatabase memo = Ram("MemoDB");
    EXPECT_EQ(memo.m_dwCreationDate, kDate);
    EXPECT_GE(memo.m_dwModificationDate, before);
    EXPECT_GT(memo.m_dwModificationNumber, 0u);
}

TEST_F(DeviceDlpServerTest, NextReadsGoOnFromEachDatabasesCursor) {
    // MemoDB's four memos are in categories 2, 1, 2, 0; a person changed the first two and
    // deleted the last.
    Edit("MemoDB", [](CPalmDatabase& db) {
        db.m_records[0].m_bAttributes |= PalmRecAttr::kDirty;
        db.m_records[1].m_bAttributes |= PalmRecAttr::kDirty;
        db.m_records[3].m_bAttributes |= PalmRecAttr::kDeleted | PalmRecAttr::kDirty;
    });
    const CPalmDatabase memos = Ram("MemoDB");
    CSessionWithDevice handheld(Folder());
    const std::uint8_t memo = handheld.Open("MemoDB");
    const std::uint8_t budget = handheld.Open("Budget");
    const auto readAll = [&](std::uint8_t command, const CDlpFields& query) {
        std::vector<std::uint32_t> ids;
        for (;;) {
            const SDlpResult result = handheld.Call(command, query);
            if (result.m_wError != 0) {
                EXPECT_EQ(result.m_wError, DlpError::kNotFound);
                return ids;
            }
            ids.push_back(result.Arg(DlpArg::kFirst).Number("recordId"));
            EXPECT_LE(ids.size(), memos.m_records.size());
        }
    };
    const auto idOf = [&](std::size_t index) { return memos.m_records[index].m_dwUniqueId; };
    const CDlpFields handle = CDlpFields().SetNumber("handle", memo);
    EXPECT_EQ(readAll(C::kReadNextModifiedRec, handle),
              (std::vector<std::uint32_t>{idOf(0), idOf(1), idOf(3)}));
    EXPECT_EQ(readAll(C::kReadNextModifiedRec, handle), std::vector<std::uint32_t>());
    // Another database's cursor is its own.
    EXPECT_EQ(
        handheld.Call(C::kReadNextModifiedRec, CDlpFields().SetNumber("handle", budget)).m_wError,
        DlpError::kNotFound);
    EXPECT_EQ(handheld.Call(C::kResetRecordIndex, handle).m_wError, 0);
    EXPECT_EQ(readAll(C::kReadNextRecInCategory, CDlpFields(handle).SetNumber("category", 2)),
              (std::vector<std::uint32_t>{idOf(0), idOf(2)}));
    EXPECT_EQ(handheld.Call(C::kResetRecordIndex, handle).m_wError, 0);
    EXPECT_EQ(
        readAll(C::kReadNextModifiedRecInCategory, CDlpFields(handle).SetNumber("category", 1)),
        (std::vector<std::uint32_t>{idOf(1)}));
}

TEST_F(DeviceDlpServerTest, HousekeepingCategoriesAndDeletesChangeTheDatabase) {
    Edit("MemoDB", [](CPalmDatabase& db) {
        db.m_records[0].m_bAttributes |= PalmRecAttr::kDirty;
        db.m_records[3].m_bAttributes |= PalmRecAttr::kDeleted;
    });
    {
        CSessionWithDevice handheld(Folder());
        const CDlpFields memo = CDlpFields().SetNumber("handle", handheld.Open("MemoDB"));
        EXPECT_EQ(handheld.Call(C::kCleanUpDatabase, memo).m_wError, 0);
        EXPECT_EQ(handheld.Call(C::kResetSyncFlags, memo).m_wError, 0);
        EXPECT_EQ(
            handheld
                .Call(C::kMoveCategory,
                      CDlpFields(memo).SetNumber("fromCategory", 2).SetNumber("toCategory", 5))
                .m_wError,
            0);
        EXPECT_EQ(handheld
                      .Call(C::kDeleteRecord, CDlpFields(memo)
                                                  .SetNumber("flags", DlpDeleteFlags::kCategory)
                                                  .SetNumber("recordId", 1))
                      .m_wError,
                  0);
        handheld.Session().CloseDb(memo.Number("handle"));
        const CDlpFields puzzle = CDlpFields().SetNumber("handle", handheld.Open("Puzzle"));
        EXPECT_EQ(
            handheld
                .Call(C::kDeleteResource,
                      CDlpFields(puzzle).SetNumber("type", PalmCode("tAIB")).SetNumber("id", 1001))
                .m_wError,
            0);
        EXPECT_EQ(
            handheld
                .Call(C::kDeleteResource,
                      CDlpFields(puzzle).SetNumber("type", PalmCode("tAIB")).SetNumber("id", 1001))
                .m_wError,
            DlpError::kNotFound);
        handheld.Session().CloseDb(puzzle.Number("handle"));
        const CDlpFields budget = CDlpFields().SetNumber("handle", handheld.Open("Budget"));
        EXPECT_EQ(
            handheld
                .Call(C::kDeleteRecord, CDlpFields(budget).SetNumber("flags", DlpDeleteFlags::kAll))
                .m_wError,
            0);
        handheld.Session().CloseDb(budget.Number("handle"));
    }
    // Of memos in categories 2, 1, 2 and 0 (deleted): the deleted one is gone, those of 2 are
    // in 5, the one of 1 was deleted with its category, and none is marked modified.
    const CPalmDatabase memo = Ram("MemoDB");
    std::vector<int> categories;
    for (const CPalmRecord& record : memo.m_records) {
        categories.push_back(record.Category());
        EXPECT_FALSE(record.IsDirty());
        EXPECT_FALSE(record.IsDeleted());
    }
    EXPECT_EQ(categories, (std::vector<int>{5, 5}));
    EXPECT_EQ(Ram("Puzzle").FindResource(PalmCode("tAIB"), 1001), nullptr);
    EXPECT_NE(Ram("Puzzle").FindResource(PalmCode("tAIB"), 1000), nullptr);
    EXPECT_TRUE(Ram("Budget").m_records.empty());
}

TEST_F(DeviceDlpServerTest, AppPreferencesFeaturesAndDatabaseInformation) {
    {
        CSessionWithDevice handheld(Folder());
        EXPECT_EQ(handheld
                      .Call(C::kWriteAppPreference, CDlpFields()
                                                        .SetNumber("creator", PalmCode("memo"))
                                                        .SetNumber("id", 2)
                                                        .SetNumber("version", 3)
                                                        .SetBytes("data", {'a', 'b', 'c'}))
                      .m_wError,
                  0);
        const SDlpResult read =
            handheld.Call(C::kReadAppPreference, CDlpFields()
                                                     .SetNumber("creator", PalmCode("memo"))
                                                     .SetNumber("id", 2)
                                                     .SetNumber("maxSize", 2));
        ASSERT_EQ(read.m_wError, 0);
        EXPECT_EQ(read.Arg(DlpArg::kFirst).Number("version"), 3u);
        EXPECT_EQ(read.Arg(DlpArg::kFirst).Number("actualSize"), 3u);
        EXPECT_EQ(read.Arg(DlpArg::kFirst).Bytes("data"), (std::vector<std::uint8_t>{'a', 'b'}));
        // Backed-up preferences are another database's.
        EXPECT_EQ(handheld
                      .Call(C::kReadAppPreference, CDlpFields()
                                                       .SetNumber("creator", PalmCode("memo"))
                                                       .SetNumber("id", 2)
                                                       .SetNumber("maxSize", 10)
                                                       .SetNumber("flags", 0x80))
                      .m_wError,
                  DlpError::kNotFound);

        const SDlpResult rom = handheld.Call(
            C::kReadFeature,
            CDlpFields().SetNumber("creator", PalmCode("psys")).SetNumber("number", 1));
        ASSERT_EQ(rom.m_wError, 0);
        EXPECT_EQ(rom.Arg(DlpArg::kFirst).Number("value"),
                  handheld.Session().ReadSysInfo().Number("romVersion"));
        EXPECT_EQ(
            handheld.Call(C::kReadFeature, CDlpFields().SetNumber("creator", PalmCode("none")))
                .m_wError,
            DlpError::kNotFound);

        const std::uint8_t budget = handheld.Open("Budget");
        EXPECT_EQ(handheld
                      .Call(C::kSetDbInfo, CDlpFields()
                                               .SetNumber("handle", budget)
                                               .SetNumber("setFlags", PalmDbAttr::kHidden)
                                               .SetNumber("clearFlags", PalmDbAttr::kBackup)
                                               .SetNumber("version", 4)
                                               .SetBytes("backupDate", PalmToDlpDate(kDate + 9))
                                               .SetText("name", "Budget 2024"))
                      .m_wError,
                  0);
        EXPECT_EQ(handheld
                      .Call(C::kSetDbInfo, CDlpFields()
                                               .SetNumber("handle", budget)
                                               .SetNumber("version", 0xffff)
                                               .SetText("name", "MemoDB"))
                      .m_wError,
                  DlpError::kAlreadyExists);
        handheld.Session().CloseDb(budget);
    }
    const CPalmDatabase prefs = Ram("Unsaved Preferences");
    EXPECT_TRUE(prefs.IsResourceDatabase());
    ASSERT_NE(prefs.FindResource(PalmCode("memo"), 2), nullptr);
    EXPECT_FALSE(Device().Ram().Find("Budget"));
    const CPalmDatabase renamed = Ram("Budget 2024");
    EXPECT_EQ(renamed.m_wVersion, 4);
    EXPECT_EQ(renamed.m_wAttributes, PalmDbAttr::kHidden);
    EXPECT_EQ(renamed.m_dwBackupDate, kDate + 9);
    EXPECT_EQ(renamed.m_dwCreationDate, kDate);
}

TEST_F(DeviceDlpServerTest, CardFilesAndFoldersAreMadeOnlyWhereFoldersExist) {
    CSessionWithDevice handheld(Folder());
    CDlpSession& session = handheld.Session();
    const auto create = [&](const std::string& path) {
        return handheld
            .Call(C::kVfsFileCreate, CDlpFields().SetNumber("volRefNum", 1).SetText("path", path))
            .m_wError;
    };
    EXPECT_EQ(create("/Docs/Work/note.txt"), DlpError::kNotFound);
    EXPECT_EQ(session.CreateFolder(1, "/Docs/Work"), DlpError::kNotFound);
    EXPECT_EQ(session.CreateFolder(1, "/Docs"), DlpError::kNone);
    EXPECT_EQ(session.CreateFolder(1, "/Docs/Work"), DlpError::kNone);
    EXPECT_EQ(session.CreateFolder(1, "/Docs"), DlpError::kAlreadyExists);
    EXPECT_EQ(session.CreateFolder(1, "/../out"), DlpError::kBadParameter);
    EXPECT_EQ(create("/Docs/Work/note.txt"), DlpError::kNone);
    session.EndOfSync();
    EXPECT_TRUE(fs::is_directory(handheld.Device().Card(1)->RootFolder() + "/Docs/Work"));
    EXPECT_TRUE(handheld.Device().Card(1)->Find("/Docs/Work/note.txt"));
}

TEST_F(DeviceDlpServerTest, CardFileAttributesDatesAndDefaultFolder) {
    CSessionWithDevice handheld(Folder());
    CDlpSession& session = handheld.Session();
    const SDlpResult folder =
        handheld.Call(C::kVfsGetDefaultDirectory,
                      CDlpFields().SetNumber("volRefNum", 1).SetText("fileType", ".PRC"));
    ASSERT_EQ(folder.m_wError, 0);
    EXPECT_EQ(folder.Arg(DlpArg::kFirst).Text("path"), "/PALM/Launcher/");
    EXPECT_EQ(handheld
                  .Call(C::kVfsGetDefaultDirectory,
                        CDlpFields().SetNumber("volRefNum", 1).SetText("fileType", ".xyz"))
                  .m_wError,
              DlpError::kNotFound);

    const auto attributes = [&](std::uint32_t ref) {
        return handheld.Call(C::kVfsFileGetAttributes, CDlpFields().SetNumber("fileRef", ref))
            .Arg(DlpArg::kFirst)
            .Number("attributes");
    };
    const std::uint32_t launcher = session.OpenFile(1, "/PALM/Launcher", VfsOpenMode::kRead);
    EXPECT_EQ(attributes(launcher), kVfsDirectoryAttribute);
    const std::uint32_t notes =
        session.OpenFile(1, "/PALM/Launcher/Notes.txt", VfsOpenMode::kWrite);
    EXPECT_EQ(attributes(notes), 0u);
    const CDlpFields modified =
        CDlpFields().SetNumber("fileRef", notes).SetNumber("whichDate", VfsFileDate::kModified);
    EXPECT_EQ(
        handheld.Call(C::kVfsFileSetDate, CDlpFields(modified).SetNumber("date", kDate)).m_wError,
        0);
    EXPECT_EQ(handheld.Call(C::kVfsFileGetDate, modified).Arg(DlpArg::kFirst).Number("date"),
              kDate);
    session.CloseFile(notes);
    EXPECT_EQ(handheld.Device().Card(1)->Find("/PALM/Launcher/Notes.txt")->m_dwDate, kDate);

    // A file written in the session takes its date when it is written, at its close.
    const std::uint32_t written =
        session.OpenFile(1, "/PALM/Launcher/Notes.txt", VfsOpenMode::kWrite);
    session.WriteFile(written, {'n', 'e', 'w'});
    EXPECT_EQ(handheld
                  .Call(C::kVfsFileSetDate, CDlpFields()
                                                .SetNumber("fileRef", written)
                                                .SetNumber("whichDate", VfsFileDate::kModified)
                                                .SetNumber("date", kDate + 3600))
                  .m_wError,
              0);
    session.CloseFile(written);
    EXPECT_EQ(handheld.Device().Card(1)->Find("/PALM/Launcher/Notes.txt")->m_dwDate, kDate + 3600);
}

TEST_F(DeviceDlpServerTest, SlotsAnswerAsARealHandheldsDo) {
    CSessionWithDevice handheld(Folder());
    EXPECT_EQ(handheld.Session().EnumerateSlots(), (std::vector<std::uint16_t>{1, 2}));
    const auto present = [&](std::uint16_t slot) {
        return handheld.Call(C::kExpCardPresent, CDlpFields().SetNumber("slotRefNum", slot))
            .m_wError;
    };
    EXPECT_EQ(present(1), 0);
    EXPECT_EQ(present(2), kCardNotPresent);
    EXPECT_EQ(present(0), kInvalidSlot);
    const SDlpResult info = handheld.Call(C::kExpCardInfo, CDlpFields().SetNumber("slotRefNum", 1));
    ASSERT_EQ(info.m_wError, 0);
    const CDlpFields& card = info.Arg(DlpArg::kFirst);
    EXPECT_EQ(card.Number("stringCount"), 4u);
    const std::vector<std::uint8_t>& strings = card.Bytes("strings");
    EXPECT_EQ(std::count(strings.begin(), strings.end(), 0), 4);
    EXPECT_NE(std::string(strings.begin(), strings.end()).find("SD Card"), std::string::npos);
}

TEST_F(DeviceDlpServerTest, CallApplicationReachesTheHandheldApplication) {
    CSessionWithDevice handheld(Folder());
    const auto call = [&](std::uint32_t creator, std::uint16_t action) {
        return handheld.Call(C::kCallApplication, DlpArg::kSecond,
                             CDlpFields()
                                 .SetNumber("creator", creator)
                                 .SetNumber("type", PalmCode("appl"))
                                 .SetNumber("action", action));
    };
    EXPECT_EQ(call(PalmCode("none"), 1).m_wError, DlpError::kNotFound);
    EXPECT_FALSE(Device().Ram().Find(OrvaneApp::kOrvaneDb));
    const SDlpResult scan = call(OrvaneApp::kCreator, 60000);
    ASSERT_EQ(scan.m_wError, 0);
    EXPECT_EQ(scan.Arg(DlpArg::kSecond).Number("resultCode"), 0u);
    // The application's catalog is there, and the session sees it.
    EXPECT_TRUE(Device().Ram().Find(OrvaneApp::kOrvaneDb));
    EXPECT_GT(handheld.Session().ReadOpenDbInfo(handheld.Open(OrvaneApp::kOrvaneDb)), 5u);
    // DLP 1.0's form answers in its own.
    const SDlpResult old = handheld.Call(
        C::kCallApplication,
        CDlpFields().SetNumber("creator", OrvaneApp::kCreator).SetNumber("action", 60001));
    ASSERT_EQ(old.m_wError, 0);
    EXPECT_EQ(old.Arg(DlpArg::kFirst).Number("action"), 60001u);
}

} // namespace
