#include <filesystem>
#include <future>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <regex>
#include <thread>

#include "handheld/device/CHandheldDevice.h"
#include "handheld/dlp/CDlpProtocolError.h"
#include "handheld/dlp/CNetSyncHandheldTransport.h"
#include "handheld/dlp/CSocketStream.h"
#include "handheld/dlp/DlpCalls.h"
#include "handheld/dlpserver/CDeviceDlpServer.h"
#include "handheld/pdb/PalmDatabaseFile.h"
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
    void SetUp() override {
        ASSERT_EQ(HotSync({"user", "add", "Jane"}).exitCode, 0);
        ASSERT_EQ(
            HotSync({"device", "create", Device(), "--user", "Jane", "--card1", "sd"}).exitCode, 0);
    }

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

TEST_P(NetCommandsTest, InstallPutsDatabasesInRamAndOtherFilesOnTheCard) {
    const std::string note = m_home.Path() + "/note.txt";
    WriteBytes(note, {'h', 'i'});
    const CommandResult databases =
        Net({"install", kSessions + "SrcEdit.prc", kSessions + "OnBoardHeaderV40.pdb"});
    ASSERT_EQ(databases.exitCode, 0) << databases.err;
    const CommandResult card = Net({"install", note, "--card", "1", "--path", "/Docs/"});
    ASSERT_EQ(card.exitCode, 0) << card.err;
    const CHandheldDevice handheld = CHandheldDevice::Open(Device());
    const CPalmDatabase installed = LoadPalmDatabaseFile(kSessions + "SrcEdit.prc");
    EXPECT_EQ(handheld.Ram().Load(installed.m_strName)->m_resources.size(),
              installed.m_resources.size());
    EXPECT_TRUE(
        handheld.Ram().Find(LoadPalmDatabaseFile(kSessions + "OnBoardHeaderV40.pdb").m_strName));
    EXPECT_EQ(ReadBytes(handheld.Card(1)->HostPath("/Docs/note.txt").value()),
              (std::vector<std::uint8_t>{'h', 'i'}));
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

TEST(NetCommandsArgumentsTest, APortInUseIsNamed) {
    const CListeningSocket taken("127.0.0.1", 0);
    const CommandResult result =
        HotSync({"net", "info", "--port", std::to_string(taken.Port()), "--wait", "1"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("Address already in use"), std::string::npos) << result.err;
}

} // namespace
