#include <filesystem>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <thread>

#include "handheld/device/CHandheldDevice.h"
#include "handheld/device/CStockContent.h"
#include "handheld/dlpserver/CDeviceDlpServer.h"
#include "handheld/pdb/PalmDatabaseFile.h"
#include "hotsync/dlp/CDlpProtocolError.h"
#include "hotsync/dlp/CHandheldConnection.h"
#include "hotsync/dlp/CNetSyncHandheldTransport.h"
#include "hotsync/dlp/CSocketStream.h"
#include "hotsync/dlp/HandheldSideTransport.h"
#include "palm/PalmDate.h"
#include "tests/dlp/ScriptedHandheld.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

using namespace std::chrono_literals;

CommandResult HotSync(const std::vector<std::string>& args) {
    return RunCommand(ORVANE_HOTSYNC_PATH, args);
}

CHandheldDevice MakeDevice(const std::string& folder) {
    CDeviceSettings settings;
    settings.m_strUserName = "Jane";
    settings.m_cards[0] = CCardSlot{CardKind::kSd, 4096, "card1"};
    return CHandheldDevice::Create(folder, settings);
}

// The simulated handheld answering until the desktop hangs up; what it threw, if anything.
std::future<std::string> ServeInBackground(const CHandheldDevice& device, std::uint16_t port,
                                           EConnectionForm form) {
    return std::async(std::launch::async, [&device, port, form]() -> std::string {
        try {
            CSocketStream stream(ConnectSoon(port));
            const auto transport = MakeHandheldSideTransport(form, stream, 5s);
            transport->Open();
            CDeviceDlpServer(device).Serve(*transport);
            return "";
        } catch (const CDlpProtocolError& error) {
            return error.what();
        }
    });
}

class NetDropFormTest : public ::testing::TestWithParam<EConnectionForm> {};

// The desktop that breaks off in the middle of writing, while the handheld serves.
TEST_P(NetDropFormTest, TheHandheldKeepsNothingItDidNotReceiveWhole) {
    CTempDir dir;
    const CHandheldDevice device = MakeDevice(dir.File("palm"));
    CListeningSocket listener("127.0.0.1", 0);
    std::future<std::string> handheld = ServeInBackground(device, listener.Port(), GetParam());
    {
        CHandheldConnection connection(listener, GetParam(), 5s, 5s);
        CDlpSession session(connection.Transport());
        CPalmDatabase db;
        db.m_strName = "Half Sent";
        db.m_dwType = 0x44415441;
        const std::uint8_t handle = session.CreateDb(db);
        session.WriteRecord(handle, CPalmRecord{0, 0, {1, 2, 3}});
        session.CreateFile(1, "/half.txt");
        const std::uint32_t file = session.OpenFile(1, "/half.txt", VfsOpenMode::kWrite);
        session.WriteFile(file, {'a', 'b'});
    } // the connection drops here
    EXPECT_NE(handheld.get(), "");
    EXPECT_FALSE(device.Ram().Find("Half Sent"));
    EXPECT_FALSE(device.Card(1)->Find("/half.txt"));
    EXPECT_TRUE(device.Card(1)->List().empty());
}

INSTANTIATE_TEST_SUITE_P(ConnectionForms, NetDropFormTest,
                         ::testing::Values(EConnectionForm::NetSync, EConnectionForm::Serial),
                         [](const ::testing::TestParamInfo<EConnectionForm>& info) {
                             return info.param == EConnectionForm::Serial ? "Serial" : "NetSync";
                         });

// A handheld that answers the first requests from the device, then does what gone does.
std::future<void> FailingHandheld(const CHandheldDevice& device, std::uint16_t port,
                                  std::size_t answers, bool hangUp) {
    return std::async(std::launch::async, [&device, port, answers, hangUp] {
        CSocketStream stream(ConnectSoon(port));
        CNetSyncHandheldTransport transport(stream, 5s);
        transport.Open();
        CDeviceDlpServer server(device);
        for (std::size_t i = 0; i < answers; ++i) {
            transport.Send(server.Answer(SDlpRequest::Decode(transport.Receive())).Encode());
        }
        if (!hangUp) {
            std::this_thread::sleep_for(3s); // silent, the connection still open
        }
    });
}

TEST(NetDropTest, ABackupThatBreaksOffLeavesOnlyWholeFiles) {
    CTempDir dir;
    const CHandheldDevice device = MakeDevice(dir.File("palm"));
    CStockContent(PalmDateNow()).Fill(device);
    const std::uint16_t port = CListeningSocket("127.0.0.1", 0).Port();
    const std::string to = dir.File("backup");
    struct SCase {
        std::size_t answers;
        bool hangUp;
        const char* message;
    };
    for (const SCase& c :
         {SCase{40, true, "the HotSync broke off"}, SCase{40, false, "did not answer within"}}) {
        std::future<void> handheld = FailingHandheld(device, port, c.answers, c.hangUp);
        const CommandResult backup = HotSync(
            {"net", "backup", "--to", to, "--port", std::to_string(port), "--timeout", "1"});
        handheld.get();
        EXPECT_EQ(backup.exitCode, 1);
        EXPECT_NE(backup.err.find(c.message), std::string::npos) << backup.err;
        std::size_t whole = 0;
        for (const fs::directory_entry& file : fs::directory_iterator(to)) {
            const std::string name = file.path().filename().string();
            EXPECT_NE(name.front(), '.') << "a temporary file is left: " << name;
            EXPECT_EQ(ReadBytes(file.path().string()), ReadBytes(dir.File("palm/ram/" + name)))
                << name;
            ++whole;
        }
        EXPECT_GT(whole, 0u);
        fs::remove_all(to);
    }
}

// While one handheld is served the port is closed: a second one calling is refused, and the
// first one's sync goes on.
TEST(NetDropTest, ASecondHandheldIsRefusedWhileOneIsServed) {
    CTempDir dir;
    const CHandheldDevice device = MakeDevice(dir.File("palm"));
    const std::uint16_t port = CListeningSocket("127.0.0.1", 0).Port();
    std::future<CommandResult> second;
    auto first = std::async(std::launch::async, [&] {
        CSocketStream stream(ConnectSoon(port));
        CNetSyncHandheldTransport transport(stream, 5s);
        transport.Open();
        CDeviceDlpServer server(device);
        // The desktop's first request shows it is serving this handheld.
        const SDlpRequest request = SDlpRequest::Decode(transport.Receive());
        const CommandResult refused =
            HotSync({"device", "connect", dir.File("palm"), "127.0.0.1:" + std::to_string(port),
                     "--wait", "0.5"});
        transport.Send(server.Answer(request).Encode());
        server.Serve(transport);
        return refused;
    });
    const CommandResult list = HotSync({"net", "list", "--port", std::to_string(port)});
    const CommandResult refused = first.get();
    EXPECT_EQ(list.exitCode, 0) << list.err;
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("cannot connect"), std::string::npos) << refused.err;
}

} // namespace
