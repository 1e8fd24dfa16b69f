#include <filesystem>
#include <future>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <regex>
#include <sys/stat.h>
#include <thread>

#include "StockHandheld.h"
#include "handheld/device/CHandheldDevice.h"
#include "handheld/dlpserver/CDeviceDlpServer.h"
#include "handheld/pdb/PalmDatabaseFile.h"
#include "hotsync/dlp/CDlpProtocolError.h"
#include "hotsync/dlp/CNetSyncHandheldTransport.h"
#include "hotsync/dlp/CSocketStream.h"
#include "hotsync/dlp/DlpCalls.h"
#include "platform/files/TemporaryFiles.h"
#include "platform/ipc/CFolderLock.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

const std::string kSessions = std::string(ORVANE_TEST_DATA_DIR) + "/dlp-sessions/";

CommandResult HotSync(const std::vector<std::string>& args) {
    return RunCommand(ORVANE_HOTSYNC_PATH, args);
}

// A port no one listens on now (the tests run in parallel, so never the NetSync port).
std::uint16_t FreePort() {
    return CListeningSocket("127.0.0.1", 0).Port();
}

// Every `hotsync net` command against `hotsync device connect` of a stock device with a card,
// both on loopback, in each connection form (the parameter: serial over TCP).
class NetCommandsTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { ASSERT_TRUE(CreateStockHandheld(Device())); }

    std::string Device() const { return m_home.Path() + "/palm"; }
    std::string Port() const { return std::to_string(m_wPort); }

    // Runs the net command while the device calls it (with deviceArgs added); the device's own
    // result in device.
    CommandResult Net(std::vector<std::string> args, CommandResult* device = nullptr,
                      const std::vector<std::string>& deviceArgs = {}) {
        std::vector<std::string> connect = {"device", "connect", Device(), "127.0.0.1:" + Port(),
                                            "--wait", "20"};
        connect.insert(connect.end(), deviceArgs.begin(), deviceArgs.end());
        if (GetParam()) {
            connect.push_back("--serial-over-tcp");
            args.push_back("--serial-over-tcp");
        }
        auto handheld = std::async(std::launch::async, [connect] { return HotSync(connect); });
        args.insert(args.begin(), "net");
        for (const char* option : {"--port", "--wait"}) {
            args.push_back(option);
            args.push_back(option == std::string("--port") ? Port() : "20");
        }
        const CommandResult result = HotSync(args);
        const CommandResult handheldResult = handheld.get();
        if (device != nullptr) {
            *device = handheldResult;
        }
        return result;
    }

    CTempHome m_home;
    std::uint16_t m_wPort = FreePort();
};

TEST_P(NetCommandsTest, BackupEqualsTheDeviceFilesByteForByte) {
    const std::string to = m_home.Path() + "/backup";
    CommandResult device;
    const CommandResult backup = Net({"backup", "--to", to, "--cards"}, &device);
    ASSERT_EQ(backup.exitCode, 0) << backup.err;
    EXPECT_EQ(device.exitCode, 0) << device.err;
    EXPECT_NE(device.out.find("log: Backed up by hotsync net backup"), std::string::npos);
    const CHandheldDevice handheld = CHandheldDevice::Open(Device());
    std::size_t compared = 0;
    for (const CRamDatabaseInfo& info : handheld.Ram().List()) {
        const std::string saved = to + "/" + fs::path(info.m_strHostPath).filename().string();
        if (info.IsReadOnly()) {
            EXPECT_FALSE(fs::exists(saved)) << saved; // ROM is not backed up
            continue;
        }
        EXPECT_EQ(ReadBytes(saved), ReadBytes(info.m_strHostPath)) << saved;
        EXPECT_EQ(LoadPalmDatabaseFile(saved).m_strName, info.m_strName);
        ++compared;
    }
    EXPECT_GT(compared, 5u);
    for (const CCardFile& file : handheld.Card(1)->List()) {
        EXPECT_EQ(ReadBytes(to + "/card1" + file.m_strCardPath), ReadBytes(file.m_strHostPath));
    }
}

// A database whose modification number and date are those of its file in the folder is not
// read again, unless --full says so.
TEST_P(NetCommandsTest, BackupIntoAnEarlierBackupReadsOnlyWhatChanged) {
    const std::string to = m_home.Path() + "/backup";
    ASSERT_EQ(Net({"backup", "--to", to}).exitCode, 0);
    std::size_t databases = 0;
    for ([[maybe_unused]] const auto& file : fs::directory_iterator(to)) {
        ++databases;
    }
    const CHandheldDevice handheld = CHandheldDevice::Open(Device());
    CPalmDatabase memos = *handheld.Ram().Load("MemoDB");
    memos.m_records.push_back(CPalmRecord{0, 0, {'n', 'e', 'w', 0}});
    ++memos.m_dwModificationNumber;
    handheld.Ram().Save(memos);
    fs::remove(to + "/Puzzle.prc");
    const auto inode = [](const std::string& path) {
        struct stat st {};
        ::stat(path.c_str(), &st);
        return st.st_ino;
    };
    const ino_t unchanged = inode(to + "/Travel Guide.pdb");
    const CommandResult again = Net({"backup", "--to", to});
    ASSERT_EQ(again.exitCode, 0) << again.err;
    EXPECT_NE(again.out.find("2 databases saved, " + std::to_string(databases - 2) + " unchanged"),
              std::string::npos)
        << again.out;
    EXPECT_EQ(ReadBytes(to + "/MemoDB.pdb"), ReadBytes(Device() + "/ram/MemoDB.pdb"));
    EXPECT_TRUE(fs::exists(to + "/Puzzle.prc"));
    EXPECT_EQ(inode(to + "/Travel Guide.pdb"), unchanged);
    const CommandResult full = Net({"backup", "--to", to, "--full"});
    ASSERT_EQ(full.exitCode, 0) << full.err;
    EXPECT_NE(full.out.find(std::to_string(databases) + " databases saved, 0 unchanged"),
              std::string::npos)
        << full.out;
}

TEST_P(NetCommandsTest, ListShowsDatabasesWithSizesAndCardFiles) {
    const CommandResult list = Net({"list", "--rom", "--cards", "--json"});
    ASSERT_EQ(list.exitCode, 0) << list.err;
    const nlohmann::json result = nlohmann::json::parse(list.out);
    const auto& databases = result["databases"];
    const auto memo = std::find_if(databases.begin(), databases.end(),
                                   [](const auto& db) { return db["name"] == "MemoDB"; });
    ASSERT_NE(memo, databases.end());
    EXPECT_EQ((*memo)["type"], "DATA");
    EXPECT_EQ((*memo)["storage"], "ram");
    EXPECT_EQ((*memo)["size"], fs::file_size(Device() + "/ram/MemoDB.pdb"));
    EXPECT_TRUE(std::any_of(databases.begin(), databases.end(),
                            [](const auto& db) { return db["storage"] == "rom"; }));
    EXPECT_FALSE(result["cardFiles"].empty());
}

TEST_P(NetCommandsTest, FetchSavesWhatExistsAndNamesWhatDoesNot) {
    const std::string to = m_home.Path() + "/fetched";
    const CommandResult fetch = Net({"fetch", "MemoDB", "Memo Pad", "No Such DB", "--to", to});
    EXPECT_EQ(fetch.exitCode, 1);
    EXPECT_NE(fetch.out.find("No Such DB: not on the handheld"), std::string::npos) << fetch.out;
    EXPECT_EQ(ReadBytes(to + "/MemoDB.pdb"), ReadBytes(Device() + "/ram/MemoDB.pdb"));
    EXPECT_EQ(LoadPalmDatabaseFile(to + "/Memo Pad.prc").m_strName, "Memo Pad");
}

// The handheld's names are Windows-1252: shown, typed and saved as UTF-8.
TEST_P(NetCommandsTest, Windows1252NamesAreShownMatchedAndSavedAsUtf8) {
    CPalmDatabase db;
    db.m_strName = "Caf\xe9 Notes \xa9";
    db.m_dwType = 0x44415441;
    db.m_records.push_back(CPalmRecord{0, 1, {'h', 'i'}});
    const CHandheldDevice device = CHandheldDevice::Open(Device());
    device.Ram().Save(db);
    CPalmDatabase odd = db;
    odd.m_strName = "Odd\x81"; // a byte Windows-1252 leaves unassigned: a control, escaped
    device.Ram().Save(odd);
    const std::string utf8 = "Caf\u00e9 Notes \u00a9";
    const CommandResult json = Net({"list", "--json"});
    ASSERT_EQ(json.exitCode, 0) << json.err;
    const nlohmann::json databases = nlohmann::json::parse(json.out)["databases"];
    EXPECT_TRUE(std::any_of(databases.begin(), databases.end(), [&](const auto& listed) {
        return listed["name"] == utf8;
    })) << json.out;
    const CommandResult list = Net({"list"});
    EXPECT_NE(list.out.find(utf8 + " "), std::string::npos) << list.out;
    EXPECT_NE(list.out.find("Odd\\xc2\\x81 "), std::string::npos) << list.out;
    // Typed as the list shows them.
    const std::string to = m_home.Path() + "/fetched";
    const CommandResult fetch = Net({"fetch", utf8, "Odd\\xc2\\x81", "--to", to});
    ASSERT_EQ(fetch.exitCode, 0) << fetch.out << fetch.err;
    EXPECT_EQ(LoadPalmDatabaseFile(to + "/" + utf8 + ".pdb").m_strName, db.m_strName);
    EXPECT_EQ(LoadPalmDatabaseFile(to + "/Odd%C2%81.pdb").m_strName, odd.m_strName);
    device.Card(1)->Write("/Docs/Caf\xe9.txt", std::vector<std::uint8_t>{'x'});
    const CommandResult backup = Net({"backup", "--to", m_home.Path() + "/backup", "--cards"});
    ASSERT_EQ(backup.exitCode, 0) << backup.err;
    EXPECT_TRUE(fs::exists(m_home.Path() + "/backup/" + utf8 + ".pdb"));
    EXPECT_TRUE(fs::exists(m_home.Path() + "/backup/card1/Docs/Caf\u00e9.txt"));
}

TEST_P(NetCommandsTest, InstallPutsDatabasesInRamAndOtherFilesOnTheCard) {
    const std::string note = m_home.Path() + "/note.txt";
    WriteBytes(note, {'h', 'i'});
    const CommandResult databases =
        Net({"install", kSessions + "SrcEdit.prc", kSessions + "OnBoardHeaderV40.pdb"});
    ASSERT_EQ(databases.exitCode, 0) << databases.err;
    const CommandResult card = Net({"install", note, "--card", "1", "--path", "/Docs/Work/"});
    ASSERT_EQ(card.exitCode, 0) << card.err;
    const CHandheldDevice handheld = CHandheldDevice::Open(Device());
    const CPalmDatabase installed = LoadPalmDatabaseFile(kSessions + "SrcEdit.prc");
    EXPECT_EQ(handheld.Ram().Load(installed.m_strName)->m_resources.size(),
              installed.m_resources.size());
    EXPECT_TRUE(
        handheld.Ram().Find(LoadPalmDatabaseFile(kSessions + "OnBoardHeaderV40.pdb").m_strName));
    EXPECT_EQ(ReadBytes(handheld.Card(1)->HostPath("/Docs/Work/note.txt").value()),
              (std::vector<std::uint8_t>{'h', 'i'}));
}

// What a killed backup left in its folder and a killed connection in the device (the temporary
// files of their saves) goes at the next run of the same commands; files that are not ours, or
// lie where a backup never writes, stay.
TEST_P(NetCommandsTest, TheNextRunRemovesWhatAKilledOneLeft) {
    const std::string to = m_home.Path() + "/backup";
    fs::create_directories(to + "/card1/PALM/Launcher");
    fs::create_directories(to + "/mine");
    const std::vector<std::string> left = {
        TemporaryPathFor(to + "/MemoDB.pdb", "AbC123"),
        TemporaryPathFor(to + "/card1/PALM/Launcher/Notes.txt", "x1Y2z3"),
        TemporaryPathFor(Device() + "/ram/Gen 0001.pdb", "Ul3mkf")};
    const std::vector<std::string> kept = {to + "/report.doc.backup",
                                           TemporaryPathFor(to + "/mine/Notes.txt", "AbC123")};
    for (const std::string& file : left) {
        WriteBytes(file, {'h', 'a', 'l', 'f'});
    }
    for (const std::string& file : kept) {
        WriteBytes(file, {'m', 'i', 'n', 'e'});
    }
    CommandResult device;
    const CommandResult backup = Net({"backup", "--to", to, "--cards"}, &device);
    ASSERT_EQ(backup.exitCode, 0) << backup.err;
    ASSERT_EQ(device.exitCode, 0) << device.err;
    for (const std::string& file : left) {
        EXPECT_FALSE(fs::exists(file)) << file;
    }
    for (const std::string& file : kept) {
        EXPECT_TRUE(fs::exists(file)) << file;
    }
}

// A handheld that fails one call (--fail): the command ends naming the call, and what it saved
// is whole: each file in its folder is the device's, no temporary file is left.
TEST_P(NetCommandsTest, AFailedCallEndsTheCommandNamingIt) {
    const std::string to = m_home.Path() + "/saved";
    const struct {
        std::vector<std::string> command;
        const char* fail;
        const char* call;
    } cases[] = {
        {{"list", "--cards"}, "ReadDBList:1", "ReadDBList"},
        {{"list", "--cards"}, "VFSDirEntryEnumerate:1", "VFSDirEntryEnumerate"},
        {{"info"}, "ReadUserInfo:1", "ReadUserInfo"},
        {{"backup", "--to", to, "--cards"}, "ReadRecord:3", "ReadRecord"},
        {{"backup", "--to", to, "--cards"}, "VFSFileRead:1", "VFSFileRead"},
        {{"fetch", "MemoDB", "--to", to}, "OpenDB:1:not-enough-space", "not enough space"},
    };
    for (const auto& c : cases) {
        fs::remove_all(to);
        CommandResult device;
        const CommandResult failed = Net(c.command, &device, {"--fail", c.fail});
        EXPECT_NE(failed.exitCode, 0) << c.fail;
        EXPECT_NE((failed.out + failed.err).find(c.call), std::string::npos)
            << c.fail << ": " << failed.out << failed.err;
        EXPECT_EQ(device.exitCode, 0) << c.fail << ": " << device.err;
        if (!fs::exists(to)) {
            continue;
        }
        const CHandheldDevice handheld = CHandheldDevice::Open(Device());
        for (const auto& file : fs::recursive_directory_iterator(to)) {
            if (!file.is_regular_file()) {
                continue;
            }
            const std::string inside = file.path().string().substr(to.size());
            const std::string original =
                inside.starts_with("/card1/") ? Device() + inside : Device() + "/ram" + inside;
            EXPECT_EQ(ReadBytes(file.path().string()), ReadBytes(original))
                << c.fail << ": " << inside;
        }
    }
}

// The number before word in what a command printed, or -1.
long NumberBefore(const std::string& out, const std::string& word) {
    std::smatch match;
    return std::regex_search(out, match, std::regex("(\\d+) " + word)) ? std::stol(match[1]) : -1;
}

// Over a line of its own the handheld prints what the line carried. A request and its answer
// turn the line twice, and the opening a few times more: NetSync's five packets four times,
// serial's wakeup, init and acknowledgement three, each further fragment of a message twice.
TEST_P(NetCommandsTest, ALinkCarriesTheHotSyncAndCountsWhatItCarried) {
    const std::string to = m_home.Path() + "/backup";
    CommandResult device;
    const CommandResult backup = Net({"backup", "--to", to}, &device, {"--link", "8M:0.2"});
    ASSERT_EQ(backup.exitCode, 0) << backup.err;
    ASSERT_EQ(device.exitCode, 0) << device.err;
    EXPECT_EQ(ReadBytes(to + "/MemoDB.pdb"), ReadBytes(Device() + "/ram/MemoDB.pdb"));
    const long requests = NumberBefore(device.out, "requests answered");
    const long turnarounds = NumberBefore(device.out, "turnarounds");
    ASSERT_GT(requests, 20) << device.out;
    if (GetParam()) {
        EXPECT_GE(turnarounds, 2 * requests + 3);
    } else {
        EXPECT_EQ(turnarounds, 2 * requests + 4);
    }
    // Beside the DLP messages NetSync carries a 6-byte header on each and its opening packets
    // of 206 bytes; the serial stack more.
    const long carried = NumberBefore(device.out, "bytes to the desktop") +
                         NumberBefore(device.out, "to the handheld");
    const long messages = NumberBefore(device.out, "bytes of DLP");
    if (GetParam()) {
        EXPECT_GT(carried, messages + 12 * requests);
    } else {
        EXPECT_EQ(carried, messages + 12 * requests + 206);
    }
    EXPECT_NE(device.out.find("link: 8000000 bit/s (" + std::string(GetParam() ? "10" : "8") +
                              " bits a byte), 0.2 ms each way"),
              std::string::npos)
        << device.out;
}

INSTANTIATE_TEST_SUITE_P(ConnectionForms, NetCommandsTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "SerialOverTcp" : "NetSync";
                         });

// Refused before any handheld is waited for: nothing can be half done.
TEST(NetCommandsArgumentsTest, BadArgumentsAreRefusedAtOnce) {
    CTempHome home;
    WriteBytes(home.Path() + "/note.txt", {'x'});
    const std::string device = home.Path() + "/palm";
    ASSERT_EQ(HotSync({"device", "create", device}).exitCode, 0);
    struct SCase {
        std::vector<std::string> args;
        const char* message;
    };
    const std::vector<SCase> cases = {
        {{"net", "install", home.Path() + "/note.txt"}, "--card N puts it on a card"},
        {{"net", "install", home.Path() + "/missing.pdb"}, "missing.pdb"},
        {{"net", "install", home.Path() + "/note.txt", "--card", "1", "--path", "/../x"},
         "not a card path"},
        {{"net", "list", "--port", "0"}, "--port"},
        {{"device", "connect", home.Path(), "localhost:99999"}, "not a port number"},
        {{"device", "connect", home.Path(), "[::1"}, "not a host and port"},
        {{"device", "connect", home.Path(), "localhost"}, "no device"},
        {{"device", "connect", device, "127.0.0.1:1", "--link", "fast"}, "--link: not a line rate"},
        // A name that resolves to nothing stays so: no call is repeated for the whole wait.
        {{"device", "connect", device, "nohost.invalid:1", "--wait", "3600"},
         "cannot resolve nohost.invalid"},
    };
    for (const SCase& c : cases) {
        const CommandResult result = HotSync(c.args);
        EXPECT_NE(result.exitCode, 0) << c.args[1];
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    }
}

// A device or a backup folder that another run holds is refused at once: one that went on
// would have its writes cut short by the other's clean-up.
TEST(NetCommandsArgumentsTest, AFolderInUseIsRefused) {
    CTempHome home;
    const std::string device = home.Path() + "/palm";
    const std::string to = home.Path() + "/backup";
    ASSERT_EQ(HotSync({"user", "add", "Jane"}).exitCode, 0);
    ASSERT_EQ(HotSync({"device", "create", device, "--user", "Jane"}).exitCode, 0);
    fs::create_directories(to);
    const CFolderLock heldDevice(device);
    const CFolderLock heldBackup(to);
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"device", "connect", device, "127.0.0.1:1", "--wait", "1"},
         "the handheld in " + device + " is in another HotSync already"},
        {{"sync", "--user", "Jane", "--device", device},
         "the handheld in " + device + " is in another HotSync already"},
        {{"net", "backup", "--to", to, "--wait", "1"},
         to + ": another hotsync net command is saving into it"},
    };
    for (const auto& c : cases) {
        const CommandResult result = HotSync(c.args);
        EXPECT_NE(result.exitCode, 0) << c.args[0];
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    }
}

TEST(NetCommandsArgumentsTest, APortInUseIsNamed) {
    const CListeningSocket taken("127.0.0.1", 0);
    const CommandResult result =
        HotSync({"net", "info", "--port", std::to_string(taken.Port()), "--wait", "1"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("Address already in use"), std::string::npos) << result.err;
}

} // namespace
