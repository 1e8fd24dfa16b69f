/*
 * Tests HotSync over a serial line, with a pair of pseudo-terminals in place of the cable. The
 * first tests drive CSerialLine and CSerialTransport directly and look at the terminal settings
 * and the agreed rate. The fixture's tests run the hotsync program twice at once, as desktop and
 * as handheld, and then compare output, exit codes and the files on both sides. The last ones
 * cover waits and arguments for which no handheld is needed.
 */
#include <filesystem>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <termios.h>
#include <thread>

#include "PtyNullModem.h"
#include "StockHandheld.h"
#include "handheld/device/CHandheldDevice.h"
#include "handheld/pdb/PalmDatabaseFile.h"
#include "hotsync/dlp/CDlpProtocolError.h"
#include "hotsync/dlp/CPadpLink.h"
#include "hotsync/dlp/CSerialLine.h"
#include "hotsync/dlp/CSerialTransport.h"
#include "hotsync/dlp/CmpMessage.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

using namespace std::chrono_literals;
using EEnd = CPtyNullModem::EEnd;
using EFault = CPtyNullModem::EFault;

const std::string kSessions = std::string(ORVANE_TEST_DATA_DIR) + "/dlp-sessions/";

CommandResult HotSync(const std::vector<std::string>& args) {
    return RunCommand(ORVANE_HOTSYNC_PATH, args);
}

// The line opens raw at 9600 baud with the modem lines and flow control off, and switches to
// the rates termios names (the next slower one for a CMP rate it lacks).
TEST(SerialLineTest, OpensRawAt9600AndSwitchesToTheRatesTheSystemNames) {
    CPtyNullModem modem;
    CSerialLine line(modem.Path(EEnd::Desktop));
    EXPECT_EQ(modem.Rate(EEnd::Desktop), 9600u);
    EXPECT_EQ(line.Rate(), 9600u);
    // Read from the pseudo-terminal itself, so the checks see what was really set and not what
    // CSerialLine remembers.
    const termios settings = modem.Settings(EEnd::Desktop);
    EXPECT_EQ(settings.c_lflag & (ICANON | ECHO | ISIG), 0u);
    EXPECT_EQ(settings.c_iflag & (IXON | IXOFF | ICRNL), 0u);
    EXPECT_EQ(settings.c_oflag & OPOST, 0u);
    EXPECT_EQ(settings.c_cflag & (CLOCAL | CREAD | CRTSCTS), static_cast<tcflag_t>(CLOCAL | CREAD));
    const struct {
        std::uint32_t asked;
        std::uint32_t fastest;
    } rates[] = {{115200, 115200}, {28800, 19200},    {14400, 9600},
                 {230400, 230400}, {1000000, 921600}, {600, 0}};
    // The result is never above the rate asked for: 28800 gives 19200, 1000000 gives 921600, and
    // 600 gives 0 because no usable rate is that low.
    for (const auto& rate : rates) {
        EXPECT_EQ(line.FastestUpTo(rate.asked), rate.fastest) << rate.asked;
    }
    line.Switch(57600);
    EXPECT_EQ(modem.Rate(EEnd::Desktop), 57600u);
    EXPECT_EQ(line.Rate(), 57600u);
    // Switch does not round. A rate such as 28800 has to go through FastestUpTo first, which turns
    // it into 19200.
    EXPECT_THROW(line.Switch(28800), CDlpProtocolError);
}

TEST(SerialLineTest, ADeviceThatIsNoLineIsNamed) {
    CTempDir dir;
    const std::string file = dir.Path() + "/ttyS0";
    WriteBytes(file, {'x'});
    // Two different failures: a path that exists but is no terminal, and a path that cannot be
    // opened at all.
    const struct {
        std::string device;
        std::string message;
    } cases[] = {
        {file, file + " is not a serial line"},
        {dir.Path() + "/ttyUSB9", "cannot open the serial line " + dir.Path() + "/ttyUSB9"},
    };
    for (const auto& c : cases) {
        try {
            CSerialLine line(c.device);
            ADD_FAILURE() << c.device << " opened";
        } catch (const CDlpProtocolError& error) {
            // Searches for the message as a part of the text, so the error may say more around it.
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}

// The desktop's init names the fastest rate the handheld offers that the line takes, and the
// desktop's end is switched to it once the handheld has acknowledged the init; a wakeup that
// offers no rate leaves the line at 9600.
TEST(SerialLineTest, TheDesktopNamesAndSwitchesToTheFastestRateBothTake) {
    const struct {
        std::uint32_t offered;
        std::uint32_t named; // 0: no rate change asked for
    } cases[] = {{115200, 115200}, {230400, 230400}, {28800, 19200}, {0, 0}};
    for (const auto& c : cases) {
        CPtyNullModem modem;
        std::uint32_t named = 1;
        std::uint8_t flags = 0;
        // The handheld's half of the handshake, played by hand. It needs its own thread because
        // Open on the desktop's side waits for the wakeup, while this side waits for the init.
        std::thread handheld([&] {
            CSerialLine line(modem.Path(EEnd::Handheld));
            CPadpLink link(line, 5s, SPadpStyle{}, "the desktop");
            SCmpMessage wakeup;
            wakeup.m_bType = SCmpMessage::kWakeup;
            wakeup.m_dwBaudRate = c.offered;
            // The accepted transaction id is set before the wakeup goes out, so the init that
            // answers it is already expected when it arrives.
            link.Expect(SExpectedXid::Only(0xff));
            link.Send(0xff, wakeup.Encode());
            const SCmpMessage init = SCmpMessage::Decode(link.Receive().second);
            named = init.m_dwBaudRate;
            flags = init.m_bFlags;
        });
        CSerialLine line(modem.Path(EEnd::Desktop));
        CSerialTransport desktop(line, 5s, &line);
        desktop.Open();
        // The thread writes named and flags, so they may be read only after the join.
        handheld.join();
        // The flag and the rate are checked apart: an offer of 28800 must give the flag and 19200,
        // while an offer of 0 must leave the flag clear, and the rate field is then not looked at.
        EXPECT_EQ((flags & SCmpMessage::kChangeBaud) != 0, c.named != 0) << c.offered;
        if (c.named != 0) {
            EXPECT_EQ(named, c.named) << c.offered;
        }
        EXPECT_EQ(modem.Rate(EEnd::Desktop), c.named == 0 ? 9600u : c.named) << c.offered;
    }
}

// `hotsync net` with --serial against `hotsync device connect --serial`, the two lines joined
// by a null-modem cable of pseudo-terminals.
class SerialLineCommandsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(CreateStockHandheld(Device())); }

    std::string Device() const { return m_home.Path() + "/palm"; }

    CommandResult Net(std::vector<std::string> args, CommandResult* device = nullptr,
                      const std::string& timeout = "20") {
        args.insert(args.begin(), "net");
        return WithHandheld(std::move(args), device, timeout);
    }

    // The hotsync command while the handheld calls on the line's other end.
    CommandResult WithHandheld(std::vector<std::string> args, CommandResult* device = nullptr,
                               const std::string& timeout = "20") {
        // The handheld's command gets the same timeout as the desktop's, so a test that shortens
        // it shortens both sides.
        const std::vector<std::string> connect = {
            "device",    "connect", Device(), "--serial", m_modem->Path(EEnd::Handheld),
            "--timeout", timeout};
        // Started first and in the background, since the desktop's command below blocks until the
        // sync is over. The arguments are captured by copy.
        auto handheld = std::async(std::launch::async, [connect] { return HotSync(connect); });
        args.insert(args.end(), {"--serial", m_modem->Path(EEnd::Desktop), "--wait", "20",
                                 "--timeout", timeout});
        const CommandResult result = HotSync(args);
        // Waits for the handheld's process too, so that afterwards its files are final and the
        // line is free for another sync in the same test.
        const CommandResult handheldResult = handheld.get();
        if (device != nullptr) {
            *device = handheldResult;
        }
        return result;
    }

    CTempHome m_home;
    // Held by pointer so that a test can replace the cable with a fresh one between syncs.
    std::unique_ptr<CPtyNullModem> m_modem = std::make_unique<CPtyNullModem>();
};

// Both ends open at 9600 baud for the CMP wakeup and init, and then both switch to the rate the
// init names: the handheld's fastest, 115200.
TEST_F(SerialLineCommandsTest, ListSwitchesBothEndsToTheAgreedRate) {
    CommandResult device;
    const CommandResult list = Net({"list", "--rom", "--cards", "--json"}, &device);
    ASSERT_EQ(list.exitCode, 0) << list.err;
    ASSERT_EQ(device.exitCode, 0) << device.err;
    const nlohmann::json result = nlohmann::json::parse(list.out);
    const auto& databases = result["databases"];
    // The size the handheld reports must equal that of its database file on disk, which ties the
    // listing to real content.
    EXPECT_TRUE(std::any_of(databases.begin(), databases.end(), [&](const auto& db) {
        return db["name"] == "MemoDB" && db["size"] == fs::file_size(Device() + "/ram/MemoDB.pdb");
    })) << list.out;
    EXPECT_FALSE(result["cardFiles"].empty());
    EXPECT_NE(list.err.find("HotSync over " + m_modem->Path(EEnd::Desktop) + " at 115200 baud"),
              std::string::npos)
        << list.err;
    EXPECT_NE(device.out.find("at 115200 baud"), std::string::npos) << device.out;
    // The first rate shows that the handshake began at 9600 on both ends; the last one shows that
    // neither end was left behind when the rate changed.
    for (const EEnd end : {EEnd::Desktop, EEnd::Handheld}) {
        EXPECT_EQ(m_modem->FirstRate(end), 9600u);
        EXPECT_EQ(m_modem->LastRate(end), 115200u);
        EXPECT_EQ(m_modem->Rate(end), 115200u);
    }
}

// A HotSync over the line runs the conduit, and its log names the line and its rate.
TEST_F(SerialLineCommandsTest, AHotSyncOverTheLineRunsTheConduit) {
    CommandResult device;
    const CommandResult sync = WithHandheld({"sync", "--user", "Jane"}, &device);
    ASSERT_EQ(sync.exitCode, 0) << sync.out << sync.err;
    EXPECT_NE(sync.out.find("Orvane: OK"), std::string::npos) << sync.out;
    EXPECT_NE(device.out.find("log: Orvane finished"), std::string::npos) << device.out;
    // The log is read by a separate run of the command, so the entry must have been stored and not
    // merely printed during the sync.
    EXPECT_NE(
        HotSync({"log", "--user", "Jane"})
            .out.find(" over the serial line " + m_modem->Path(EEnd::Desktop) + " at 115200 baud"),
        std::string::npos);
}

TEST_F(SerialLineCommandsTest, FetchAndInstallCarryWholeDatabases) {
    const std::string to = m_home.Path() + "/fetched";
    const CommandResult fetch = Net({"fetch", "MemoDB", "Memo Pad", "--to", to});
    ASSERT_EQ(fetch.exitCode, 0) << fetch.err;
    // Record database: the fetched file must match the handheld's byte for byte.
    EXPECT_EQ(ReadBytes(to + "/MemoDB.pdb"), ReadBytes(Device() + "/ram/MemoDB.pdb"));
    EXPECT_EQ(LoadPalmDatabaseFile(to + "/Memo Pad.prc").m_strName, "Memo Pad");

    const std::string note = m_home.Path() + "/note.txt";
    // 5000 bytes do not fit into a single 1 KB fragment, so the file has to cross the line in
    // several.
    WriteBytes(note, std::vector<std::uint8_t>(5000, 'n'));
    const CommandResult databases =
        Net({"install", kSessions + "SrcEdit.prc", kSessions + "OnBoardHeaderV40.pdb"});
    ASSERT_EQ(databases.exitCode, 0) << databases.err;
    // This is the third sync over the same pair of lines, after the fetch and the database
    // install, so both ends must be able to open them again after a sync has ended.
    const CommandResult card = Net({"install", note, "--card", "1", "--path", "/Docs/"});
    ASSERT_EQ(card.exitCode, 0) << card.err;
    // Opened only now, after the commands have ended, so it shows what they left on disk.
    const CHandheldDevice handheld = CHandheldDevice::Open(Device());
    const CPalmDatabase installed = LoadPalmDatabaseFile(kSessions + "SrcEdit.prc");
    const std::optional<CPalmDatabase> arrived = handheld.Ram().Load(installed.m_strName);
    ASSERT_TRUE(arrived);
    // Fatal on a mismatch, because the loop below indexes both lists by the same i.
    ASSERT_EQ(arrived->m_resources.size(), installed.m_resources.size());
    for (std::size_t i = 0; i < installed.m_resources.size(); ++i) {
        EXPECT_EQ(arrived->m_resources[i].m_data, installed.m_resources[i].m_data) << i;
    }
    EXPECT_TRUE(
        handheld.Ram().Find(LoadPalmDatabaseFile(kSessions + "OnBoardHeaderV40.pdb").m_strName));
    EXPECT_EQ(ReadBytes(handheld.Card(1)->HostPath("/Docs/note.txt").value()), ReadBytes(note));
}

// A pulled cable and a handheld that stops answering end the sync with the line named, and
// leave no file in part.
TEST_F(SerialLineCommandsTest, ALostLineOrASilentHandheldEndsTheSync) {
    const struct {
        EFault fault;
        const char* message;
    } cases[] = {
        {EFault::Cut, " was lost"},
        {EFault::Silence, "did not"},
    };
    for (const auto& c : cases) {
        // Each fault gets a new cable, as the one from the round before is already cut or silent.
        // The fault is set before either command opens the line.
        m_modem = std::make_unique<CPtyNullModem>();
        m_modem->FaultAfter(c.fault, 3000);
        const std::string to = m_home.Path() + "/backup";
        // A timeout of 1 instead of the usual 20 keeps the silent case short, as that sync ends
        // only when the wait for an answer runs out.
        const CommandResult backup = Net({"backup", "--to", to}, nullptr, "1");
        EXPECT_EQ(backup.exitCode, 1);
        EXPECT_NE(backup.err.find(c.message), std::string::npos) << backup.err;
        // The iterator throws if the folder is missing, so the backup must have created it before
        // the fault struck. Both rounds use the same folder, so the second also sees anything the
        // first left there.
        for (const auto& file : fs::directory_iterator(to)) {
            EXPECT_EQ(file.path().filename().string().find(".ovtmp"), std::string::npos);
        }
    }
}

TEST(SerialLineArgumentsTest, AHandheldThatNeverCallsEndsTheWait) {
    CPtyNullModem modem;
    const CommandResult result =
        HotSync({"net", "info", "--serial", modem.Path(EEnd::Desktop), "--wait", "0.2"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("no handheld called on " + modem.Path(EEnd::Desktop)),
              std::string::npos)
        << result.err;
}

TEST(SerialLineArgumentsTest, ASerialLineGoesWithNoNetworkOption) {
    CTempHome home;
    // Conflicting options are a usage error with exit code 2, unlike the 1 of a failed sync. The
    // last case is the opposite mistake: neither an address nor a serial line is given.
    const std::vector<std::vector<std::string>> cases = {
        {"net", "list", "--serial", "/dev/null", "--usb"},
        {"net", "list", "--serial", "/dev/null", "--port", "1"},
        {"net", "list", "--serial", "/dev/null", "--serial-over-tcp"},
        {"device", "connect", home.Path(), "127.0.0.1:1", "--serial", "/dev/null"},
        {"device", "connect", home.Path()},
    };
    for (const auto& args : cases) {
        const CommandResult result = HotSync(args);
        EXPECT_EQ(result.exitCode, 2) << args.back() << result.err;
    }
}

} // namespace
