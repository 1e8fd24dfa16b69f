#include <algorithm>
#include <future>
#include <gtest/gtest.h>

#include "handheld/device/CHandheldDevice.h"
#include "handheld/device/CStockContent.h"
#include "handheld/dlp/CDlpSession.h"
#include "handheld/dlp/CHandheldConnection.h"
#include "handheld/dlp/CSocketStream.h"
#include "handheld/dlp/DlpCalls.h"
#include "palm/PalmDate.h"
#include "tests/dlp/ScriptedHandheld.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TempDir.h"

namespace {

using namespace std::chrono_literals;
namespace C = DlpCommand;

CommandResult HotSync(const std::vector<std::string>& args) {
    return RunCommand(ORVANE_HOTSYNC_PATH, args);
}

// `hotsync net` commands against handhelds that answer as old, refusing or hostile ones do.
class NetPeerTest : public ::testing::Test {
protected:
    NetPeerTest() : m_device(MakeDevice(m_dir.File("palm"))) {}

    static CHandheldDevice MakeDevice(const std::string& folder) {
        CDeviceSettings settings;
        settings.m_strUserName = "Jane";
        settings.m_cards[0] = CCardSlot{CardKind::kSd, 4096, "card1"};
        CHandheldDevice device = CHandheldDevice::Create(folder, settings);
        CStockContent(PalmDateNow()).Fill(device);
        return device;
    }

    // Runs `hotsync net ARGS` while the device answers it, each answer changed by tweak.
    CommandResult Net(std::vector<std::string> args, const CScriptedHandheld::Tweak& tweak) {
        const std::uint16_t port = CListeningSocket("127.0.0.1", 0).Port();
        CScriptedHandheld handheld(m_device, port, tweak);
        args.insert(args.begin(), "net");
        args.insert(args.end(), {"--port", std::to_string(port), "--wait", "20"});
        const CommandResult result = HotSync(args);
        m_handheldFailure = handheld.Finish();
        m_commands = handheld.Commands();
        return result;
    }

    bool Sent(std::uint8_t command) const {
        return std::find(m_commands.begin(), m_commands.end(), command) != m_commands.end();
    }

    CTempDir m_dir;
    CHandheldDevice m_device;
    std::vector<std::uint8_t> m_commands;
    std::string m_handheldFailure;
};

TEST_F(NetPeerTest, ARefusedLogEntryStillEndsTheSync) {
    const CommandResult list = Net({"list"}, [](const SDlpRequest& request, SDlpResponse& answer) {
        if (request.m_bCommand == C::kAddSyncLogEntry) {
            answer.m_wError = DlpError::kNotEnoughSpace;
        }
    });
    EXPECT_EQ(m_handheldFailure, "");
    ASSERT_FALSE(m_commands.empty());
    EXPECT_EQ(m_commands.back(), C::kEndOfSync);
    EXPECT_EQ(list.exitCode, 0) << list.err;
    EXPECT_NE(list.err.find("AddSyncLogEntry failed on the handheld: not enough space"),
              std::string::npos)
        << list.err;
}

// Expansion and VFS calls came with DLP 1.2: an older handheld is not asked them.
TEST_F(NetPeerTest, AHandheldBeforeDlp12IsAskedNoCardCalls) {
    const CommandResult info = Net({"info"}, [](const SDlpRequest& request, SDlpResponse& answer) {
        if (request.m_bCommand == C::kReadSysInfo) {
            SetResponseField(answer, DlpArg::kSecond, "dlpMinor", 1);
        }
    });
    EXPECT_EQ(info.exitCode, 0) << info.err;
    EXPECT_NE(info.out.find("Cards:       none"), std::string::npos) << info.out;
    EXPECT_TRUE(std::none_of(m_commands.begin(), m_commands.end(),
                             [](std::uint8_t command) { return command >= C::kExpSlotEnumerate; }));
    EXPECT_TRUE(Sent(C::kEndOfSync));
}

// The desktop's log entries may hold several lines, as real desktops write them.
TEST(DeviceConnectLogTest, EachLineOfTheDesktopsLogEntryIsPrintedAsALine) {
    CTempDir dir;
    const std::string device = dir.File("palm");
    ASSERT_EQ(HotSync({"device", "create", device}).exitCode, 0);
    CListeningSocket listener("127.0.0.1", 0);
    auto handheld = std::async(std::launch::async, [&] {
        return HotSync(
            {"device", "connect", device, "127.0.0.1:" + std::to_string(listener.Port())});
    });
    {
        CHandheldConnection connection(listener, EConnectionForm::NetSync, 20s, 5s);
        CDlpSession session(connection.Transport());
        session.ReadSysInfo();
        session.AddSyncLogEntry("OK Memo Pad\nOK Date Book\r\n");
        session.EndOfSync();
    }
    const CommandResult connected = handheld.get();
    EXPECT_EQ(connected.exitCode, 0) << connected.err;
    EXPECT_NE(connected.out.find("log: OK Memo Pad\nlog: OK Date Book\nHotSync complete"),
              std::string::npos)
        << connected.out;
}

} // namespace
