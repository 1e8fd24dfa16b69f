#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>

#include "LenientReplayer.h"
#include "RecordingReplayer.h"
#include "handheld/dlp/CDlpSession.h"
#include "handheld/dlp/CHandheldConnection.h"
#include "handheld/dlp/DlpCalls.h"
#include "handheld/pdb/CPalmDatabaseReader.h"
#include "handheld/pdb/CPalmDatabaseWriter.h"
#include "handheld/pdb/PalmDatabaseFile.h"

namespace {

const std::string kSessions = std::string(ORVANE_TEST_DATA_DIR) + "/dlp-sessions/";
const std::vector<std::uint8_t> kSetDate = {0x07, 0xe7, 0x06, 0x0d, 0x00, 0x00, 0x01, 0x00};

using Script = std::function<void(CDlpSession&)>;

void DeviceInfo(CDlpSession& session, const std::string& newName) {
    session.ReadUserInfo();
    CDlpFields user;
    user.SetBytes("lastSyncDate", kSetDate).SetNumber("modifiedFields", 0x30);
    user.SetText("userName", newName);
    session.WriteUserInfo(user);
    session.ReadUserInfo();
    session.GetSysDateTime();
    session.SetSysDateTime(kSetDate);
    session.ReadStorageInfo(0);
    CDlpFields netSync = session.ReadNetSyncInfo();
    netSync.m_values.erase(netSync.m_values.begin()); // lanSyncOn comes after modifiedFields
    netSync.SetNumber("modifiedFields", 0xf0).SetNumber("lanSyncOn", 1);
    netSync.m_values.erase(
        std::find_if(netSync.m_values.begin(), netSync.m_values.end(),
                     [](const SDlpValue& v) { return v.m_name == "reserved1"; }));
    session.WriteNetSyncInfo(netSync);
}

void CreateDelete(CDlpSession& session) {
    EXPECT_FALSE(session.DeleteDb("foobar"));
    CPalmDatabase header;
    header.m_strName = "foobar";
    header.m_dwCreator = 0x41414141;
    header.m_dwType = 0x44415441;
    header.m_wAttributes = PalmDbAttr::kBackup;
    const std::uint8_t handle = session.CreateDb(header);
    const SDlpResult found = session.FindDbByHandle(
        handle, DlpFindOptions::kInfo | DlpFindOptions::kSizes | DlpFindOptions::kMaxRecordSize);
    EXPECT_EQ(found.Arg(DlpArg::kFirst).Entries("info").at(0).Text("name"), "foobar");
    session.CloseDb(handle);
    EXPECT_TRUE(session.DeleteDb("foobar"));
}

void ListDbs(CDlpSession& session) {
    bool more = false;
    EXPECT_FALSE(session.ReadDbList(DlpListFlags::kRam | DlpListFlags::kMultiple, 0, more).empty());
}

SDlpDatabaseInfo Named(const std::vector<SDlpDatabaseInfo>& list, const std::string& name) {
    for (const SDlpDatabaseInfo& info : list) {
        if (info.m_strName == name) {
            return info;
        }
    }
    ADD_FAILURE() << name << " not listed";
    return {};
}

void ReadDbs(CDlpSession& session) {
    bool more = false;
    const auto rom = session.ReadDbList(DlpListFlags::kRom | DlpListFlags::kMultiple, 0, more);
    const auto ram = session.ReadDbList(DlpListFlags::kRam | DlpListFlags::kMultiple, 0, more);
    std::size_t progressCalls = 0;
    // The recorded desktop opened a conduit for each database.
    session.OpenConduit();
    const CPalmDatabase memos = session.ReadDatabase(
        Named(ram, "MemoDB"), [&](std::size_t, std::size_t) { ++progressCalls; });
    EXPECT_FALSE(memos.m_records.empty());
    EXPECT_EQ(progressCalls, memos.m_records.size());
    EXPECT_FALSE(memos.m_appInfo.empty());
    session.OpenConduit();
    const CPalmDatabase app = session.ReadDatabase(Named(rom, "Memo Pad"));
    EXPECT_TRUE(app.IsResourceDatabase());
    EXPECT_FALSE(app.m_resources.empty());
    // What a backup saves reads back as the same database.
    for (const CPalmDatabase* db : {&memos, &app}) {
        const CPalmDatabase again =
            CPalmDatabaseReader(CPalmDatabaseWriter(*db).Write(), db->m_strName).Read();
        EXPECT_EQ(again.m_strName, db->m_strName);
        EXPECT_EQ(again.EntryCount(), db->EntryCount());
        EXPECT_EQ(again.m_appInfo, db->m_appInfo);
        EXPECT_EQ(again.m_dwCreator, db->m_dwCreator);
    }
}

void WriteDbs(CDlpSession& session) {
    for (const char* file : {"OnBoardHeaderV40.pdb", "SrcEdit.prc"}) {
        session.OpenConduit();
        session.WriteDatabase(LoadPalmDatabaseFile(kSessions + file));
    }
}

void Cards(CDlpSession& session) {
    for (const std::uint16_t slot : session.EnumerateSlots()) {
        (void)slot;
        session.CardPresent(0);
    }
}

struct SReplayCase {
    const char* m_file;
    Script m_script;
    // For a recording whose desktop did more than this one, or framed its messages otherwise:
    // the recorded calls this desktop leaves out. The replay is then message by message.
    std::optional<std::vector<std::string>> m_leftOut = std::nullopt;
};

// Where the recorded desktops did more: a block read the database's sizes showed absent.
bool NeedlessBlockRead(const SDecodedDlp& request, const SDecodedDlp& answer) {
    return (request.m_bCommand == DlpCommand::kReadAppBlock ||
            request.m_bCommand == DlpCommand::kReadSortBlock) &&
           answer.m_wError == DlpError::kNotFound;
}

// The recorded desktop named 115200 baud to handhelds that offered 230400 and sent fragments of
// 512 bytes where they take 1 KB (card-test, read-db-test and write-db-test over serial), and read
// sort blocks that were absent (read-db-test): those replays go message by message.
const std::vector<std::string> kNothingLeftOut;
const std::vector<std::string> kSortBlockLeftOut = {"ReadSortBlock"};

const std::vector<SReplayCase> kCases = {
    {"no-op-test.net.json", [](CDlpSession&) {}},
    {"no-op-test.serial-net.json", [](CDlpSession&) {}},
    {"device-info-test.net.json", [](CDlpSession& s) { DeviceInfo(s, "Test 0"); }},
    {"device-info-test.serial-net.json", [](CDlpSession& s) { DeviceInfo(s, "Test 1"); }},
    {"list-db-test.net.json", ListDbs},
    {"create-delete-db-test.net.json", CreateDelete},
    {"card-test.net.json", Cards},
    {"write-db-test.serial-net.json", WriteDbs, kNothingLeftOut},
    {"read-db-test.serial-net.json", ReadDbs, kSortBlockLeftOut},
    {"create-delete-db-test.serial-net.json", CreateDelete},
    {"list-db-test.serial-net.json", ListDbs},
    {"card-test.serial-net.json", [](CDlpSession& s) { s.EnumerateSlots(); }, kNothingLeftOut},
    {"read-db-test.usb.json", ReadDbs, kSortBlockLeftOut},
    {"write-db-test.usb.json", WriteDbs},
};

class ReplayTest : public testing::TestWithParam<SReplayCase> {};

// The desktop side, carrying out the recording's calls, writes exactly the recorded bytes; or,
// where it does less than the recorded desktop, makes the recorded requests but those it leaves
// out and takes the recorded answers.
TEST_P(ReplayTest, DesktopWritesTheRecordedBytes) {
    const SSessionRecording recording = SSessionRecording::Load(kSessions + GetParam().m_file);
    CListeningSocket listener("127.0.0.1", 0);
    std::optional<CRecordingReplayer> strict;
    std::optional<CLenientReplayer> lenient;
    if (GetParam().m_leftOut) {
        lenient.emplace(recording, listener.Port(), NeedlessBlockRead);
    } else {
        strict.emplace(recording, listener.Port());
    }
    try {
        CHandheldConnection connection(listener, recording.Form(), std::chrono::seconds(5),
                                       std::chrono::seconds(5));
        CDlpSession session(connection.Transport());
        session.ReadSysInfo();
        session.ReadUserInfo();
        GetParam().m_script(session);
        session.EndOfSync();
    } catch (const std::exception& error) {
        ADD_FAILURE() << error.what();
    }
    if (lenient) {
        EXPECT_EQ(lenient->Finish(), "");
        EXPECT_EQ(lenient->LeftOut(), *GetParam().m_leftOut);
    } else {
        EXPECT_EQ(strict->Finish(), "");
    }
}

INSTANTIATE_TEST_SUITE_P(Recordings, ReplayTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<SReplayCase>& info) {
                             std::string name = info.param.m_file;
                             std::replace_if(
                                 name.begin(), name.end(),
                                 [](char c) {
                                     return !std::isalnum(static_cast<unsigned char>(c));
                                 },
                                 '_');
                             return name;
                         });

} // namespace
