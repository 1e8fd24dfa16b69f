/*
 * Replays what the recorded desktops did as CDlpSession calls, one script for each kind of
 * recording. RecordedSessions pairs the file names with the scripts, and RunRecordedDesktop wraps
 * a script in the opening calls and the end of sync. Since the replayed answers come in recorded
 * order, the order and arguments of the calls are part of what is tested. The scripts also check
 * the results with EXPECT macros, which let the session go on after a mismatch.
 */
#include "tests/dlp/RecordingScripts.h"

#include <algorithm>
#include <gtest/gtest.h>

#include "handheld/pdb/CPalmDatabaseReader.h"
#include "handheld/pdb/CPalmDatabaseWriter.h"
#include "handheld/pdb/PalmDatabaseFile.h"
#include "hotsync/dlp/DlpCalls.h"

std::string RecordedSessionPath(const std::string& file) {
    return std::string(ORVANE_TEST_DATA_DIR) + "/dlp-sessions/" + file;
}

namespace {

const std::vector<std::uint8_t> kSetDate = {0x07, 0xe7, 0x06, 0x0d, 0x00, 0x00, 0x01, 0x00};

// The two device-info recordings differ in the user name they write, so it is a parameter. The
// user information is read again after the write because the recorded desktop did so.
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
    // The write request is built from the fields just read, so values not set here go back as the
    // handheld gave them. The order of m_values is adjusted too, not only the numbers.
    CDlpFields netSync = session.ReadNetSyncInfo();
    netSync.m_values.erase(netSync.m_values.begin()); // lanSyncOn comes after modifiedFields
    netSync.SetNumber("modifiedFields", 0xf0).SetNumber("lanSyncOn", 1);
    // The answer must contain reserved1: erasing at end() is undefined.
    netSync.m_values.erase(
        std::find_if(netSync.m_values.begin(), netSync.m_values.end(),
                     [](const SDlpValue& v) { return v.m_name == "reserved1"; }));
    session.WriteNetSyncInfo(netSync);
}

// The same name is deleted twice: first while it does not exist, which gives false and not an
// exception, then after it was created, which gives true.
void CreateDelete(CDlpSession& session) {
    EXPECT_FALSE(session.DeleteDb("foobar"));
    CPalmDatabase header;
    header.m_strName = "foobar";
    header.m_dwCreator = 0x41414141;
    header.m_dwType = 0x44415441;
    header.m_wAttributes = PalmDbAttr::kBackup;
    const std::uint8_t handle = session.CreateDb(header);
    // Looks the database up through the open handle, so this has to come before CloseDb.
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
    // ADD_FAILURE does not leave the function, so the caller goes on with an empty description and
    // the test is already marked as failed.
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
    // The callback is expected once for each record, which the count below checks.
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
        // The round trip goes through memory. The name is handed to the reader separately, and
        // both a record and a resource database take this path.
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
        session.WriteDatabase(LoadPalmDatabaseFile(RecordedSessionPath(file)));
    }
}

void Cards(CDlpSession& session) {
    // The number of CardPresent calls follows the handheld's answer: two slots listed means two
    // calls.
    for (const std::uint16_t slot : session.EnumerateSlots()) {
        (void)slot;
        session.CardPresent(0);
    }
}

// The recorded desktop named 115200 baud to handhelds that offered 230400 and sent fragments of
// 512 bytes where they take 1 KB (card-test, read-db-test and write-db-test over serial), and read
// sort blocks that were absent (read-db-test).
const std::vector<std::string> kNothingLeftOut;
// An empty list differs from no list: once m_leftOut is set, ReplayTest uses the lenient replayer
// and compares the calls left out with this list. Here exactly one ReadSortBlock must be missing;
// kNothingLeftOut demands that none is.
const std::vector<std::string> kSortBlockLeftOut = {"ReadSortBlock"};

} // namespace

const std::vector<SReplayCase>& RecordedSessions() {
    // Built on the first call and kept until the program ends, so the references handed out here
    // and by RecordedSession stay valid.
    static const std::vector<SReplayCase> kCases = {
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
    return kCases;
}

const SReplayCase& RecordedSession(const std::string& file) {
    const auto& cases = RecordedSessions();
    const auto found = std::find_if(cases.begin(), cases.end(),
                                    [&](const SReplayCase& c) { return c.m_file == file; });
    if (found == cases.end()) {
        // A misspelt file name stops the test at once with the name in the message.
        throw std::logic_error("no replay case for " + file);
    }
    return *found;
}

void RunRecordedDesktop(CDlpSession& session, const SReplayCase& replay) {
    session.ReadSysInfo();
    session.ReadUserInfo();
    replay.m_script(session);
    session.EndOfSync();
}

std::string ReplayCaseName(const SReplayCase& replay) {
    std::string name = replay.m_file;
    // GoogleTest accepts only letters, digits and underscores in parameter names. The cast is
    // needed because isalnum is undefined for negative char values.
    std::replace_if(
        name.begin(), name.end(),
        [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}
