// `hotsync sync --net`: a HotSync of the handheld that connects, here `hotsync device connect`
// on loopback in both TCP forms. Its user information says whose HotSync it is; the conduits,
// the install queue and both logs work as on the direct route, with the same result.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <future>
#include <unistd.h>

#include "handheld/device/CHandheldDevice.h"
#include "handheld/pdb/PalmDatabaseFile.h"
#include "hotsync/dlp/CSocketStream.h"
#include "platform/hotsync/CHotSyncLock.h"
#include "tests/e2e/HotSyncFixture.h"
#include "tests/e2e/RunDates.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kDesktopFiles[] = {"files.dat", "folder.dat", "ovdskc.dat"};

// Each parameter: whether the handheld speaks the serial protocols over TCP.
class NetHotSyncTest : public HotSyncFixture, public ::testing::WithParamInterface<bool> {
protected:
    // `hotsync sync --net` with the extra arguments while the handheld in folder connects.
    CommandResult NetSync(const std::vector<std::string>& extra, const std::string& folder,
                          CommandResult* handheld = nullptr) const {
        const std::string port = std::to_string(CListeningSocket("127.0.0.1", 0).Port());
        std::vector<std::string> connect = {"device", "connect", folder, "--port",
                                            port,     "--wait",  "20"};
        std::vector<std::string> args = {"sync", "--net", "--port", port, "--wait", "20"};
        if (GetParam()) {
            connect.push_back("--serial-over-tcp");
            args.push_back("--serial-over-tcp");
        }
        args.insert(args.end(), extra.begin(), extra.end());
        auto device = std::async(std::launch::async, [&] { return HotSync(connect); });
        const CommandResult result = HotSync(args);
        const CommandResult deviceResult = device.get();
        if (handheld != nullptr) {
            *handheld = deviceResult;
        }
        return result;
    }

    std::string Form() const { return GetParam() ? "serial over TCP" : "NetSync"; }

    // The desktop's files after a run, with the dates the run may have stamped into them.
    struct SDesktopFiles {
        std::map<std::string, std::vector<std::uint8_t>> files;
        SRunTime time;
    };
    SDesktopFiles DesktopFiles(const SRunTime& time) const {
        SDesktopFiles files{{}, time};
        for (const char* name : kDesktopFiles) {
            files.files[name] = ReadBytes(DataFile(name));
        }
        return files;
    }
    // Names the file that differs other than by the dates of the runs, and where.
    void ExpectDesktopFiles(const SDesktopFiles& expected, const SRunTime& time) const {
        for (const auto& [name, bytes] : DesktopFiles(time).files) {
            const std::vector<std::uint8_t>& other = expected.files.at(name);
            const std::optional<std::size_t> at =
                FirstDifference(bytes, time, other, expected.time);
            EXPECT_FALSE(at.has_value()) << name << " differs at byte " << *at << ":\n  "
                                         << Hex(bytes, *at) << "\n  expected " << Hex(other, *at);
        }
    }

    // A fresh handheld without a user.
    std::string NewHandheld(const std::string& name) const {
        const std::string folder = m_home.Path() + "/" + name;
        EXPECT_EQ(HotSync({"device", "create", folder}).exitCode, 0);
        return folder;
    }

    std::string UserList() const { return HotSync({"user", "list"}).out; }
};

// A first HotSync and a second one with nothing to do leave the desktop's files as the direct
// route does, and the HotSync log names the handheld and how it was reached.
TEST_P(NetHotSyncTest, SyncsAsTheDirectRouteDoes) {
    const std::string twin = m_home.Path() + "/twin";
    // With the card files' times: the catalog holds them.
    ASSERT_EQ(RunCommand("/bin/cp", {"-a", Device(), twin}).exitCode, 0);
    SRunTime direct = StartRunTime();
    SyncOk();
    CloseRunTime(direct);
    const SDesktopFiles directFirst = DesktopFiles(direct);
    SyncOk();
    CloseRunTime(direct);
    const SDesktopFiles directSecond = DesktopFiles(direct);
    fs::remove_all(DataFolder());

    SRunTime net = StartRunTime();
    CommandResult handheld;
    const CommandResult first = NetSync({"--user", kUser}, twin, &handheld);
    CloseRunTime(net);
    ASSERT_EQ(first.exitCode, 0) << first.out << first.err;
    EXPECT_NE(first.out.find("Orvane: OK"), std::string::npos) << first.out;
    EXPECT_NE(handheld.out.find("log: Orvane finished"), std::string::npos) << handheld.out;
    ExpectDesktopFiles(directFirst, net);
    const std::string log = HotSyncLog();
    EXPECT_NE(log.find("HotSync started for Ann Example with the handheld of \"Ann Example\" (id "
                       "4242, Palm OS 5.0.0) over " +
                       Form() + " on 127.0.0.1:"),
              std::string::npos)
        << log;
    EXPECT_TRUE(log.ends_with("HotSync completed\n")) << log;

    // Without --user the handheld's user is the HotSync user.
    const CommandResult second = NetSync({}, twin);
    ASSERT_EQ(second.exitCode, 0) << second.out << second.err;
    CloseRunTime(net);
    ExpectDesktopFiles(directSecond, net);
}

// A refused handheld: nothing is written on either side, and both hear why.
TEST_P(NetHotSyncTest, RefusesAHandheldOfAnotherUserOrOfNoUserYet) {
    ASSERT_EQ(HotSync({"user", "add", "Bob"}).exitCode, 0);
    const std::string fresh = NewHandheld("fresh");
    struct Refusal {
        std::vector<std::string> args;
        std::string folder;
        std::string why;
    };
    const Refusal refusals[] = {
        {{"--user", "Bob"},
         Device(),
         "the handheld belongs to \"Ann Example\" (id 4242), not to the HotSync user \"Bob\""},
        {{"--user", "Nobody"}, Device(), "belongs to \"Ann Example\""},
        {{},
         fresh,
         "the handheld has no user yet: its first HotSync needs hotsync sync --user NAME"},
        {{"--user", "Carol"}, fresh, "\"Carol\" is not a HotSync user of this computer"},
    };
    const std::string users = UserList();
    for (const Refusal& refusal : refusals) {
        const std::vector<std::uint8_t> settings = ReadBytes(refusal.folder + "/device.conf");
        CommandResult handheld;
        const CommandResult refused = NetSync(refusal.args, refusal.folder, &handheld);
        EXPECT_EQ(refused.exitCode, 1) << refusal.why;
        EXPECT_NE(refused.err.find(refusal.why), std::string::npos) << refused.err;
        EXPECT_NE(handheld.out.find("log: HotSync failed: "), std::string::npos) << handheld.out;
        EXPECT_TRUE(handheld.out.ends_with("\nHotSync failed\n")) << handheld.out;
        EXPECT_EQ(ReadBytes(refusal.folder + "/device.conf"), settings) << refusal.why;
    }
    {
        // Another HotSync holds the lock: this one waits for none.
        const CHotSyncLock running;
        ASSERT_TRUE(running.IsHeld());
        const CommandResult busy = NetSync({}, Device());
        EXPECT_EQ(busy.exitCode, 1);
        EXPECT_NE(busy.err.find("(pid " + std::to_string(::getpid()) + ") is running a HotSync"),
                  std::string::npos)
            << busy.err;
    }
    EXPECT_FALSE(fs::exists(DataFolder()));
    EXPECT_FALSE(fs::exists(m_home.Path() + "/.local/share/hotsync/Bob/Orvane"));
    EXPECT_EQ(UserList(), users);
}

// The handheld's user unknown to this computer becomes a HotSync user with --new-user, with
// the handheld's id; a fresh handheld gets the --user's name (in its own character set) and id.
TEST_P(NetHotSyncTest, NewUserMakesTheHandheldsUser) {
    ASSERT_EQ(HotSync({"user", "remove", kUser}).exitCode, 0);
    const CommandResult unknown = NetSync({}, Device());
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_NE(unknown.err.find("--new-user makes it one"), std::string::npos) << unknown.err;

    const CommandResult made = NetSync({"--new-user"}, Device());
    ASSERT_EQ(made.exitCode, 0) << made.out << made.err;
    EXPECT_NE(made.out.find("Added HotSync user \"Ann Example\" (id 4242)"), std::string::npos)
        << made.out;
    EXPECT_TRUE(fs::exists(DataFile("files.dat")));

    const std::string fresh = NewHandheld("fresh");
    const CommandResult first = NetSync({"--user", "Dor\xc3\xa9", "--new-user"}, fresh);
    ASSERT_EQ(first.exitCode, 0) << first.out << first.err;
    const CDeviceSettings settings = CHandheldDevice::Open(fresh).Settings();
    EXPECT_EQ(settings.m_strUserName, "Dor\xe9") << "the handheld's character set";
    EXPECT_EQ(settings.m_dwUserId, 4243u);
    EXPECT_NE(HotSync({"log", "--user", "Dor\xc3\xa9"})
                  .out.find("a handheld without a user yet (Palm OS 5.0.0) over " + Form()),
              std::string::npos);
    // From now on the handheld names its user.
    EXPECT_EQ(NetSync({}, fresh).exitCode, 0);
}

// The install queue reaches the handheld over DLP; what cannot be installed stays queued.
TEST_P(NetHotSyncTest, InstallsTheQueueOverTheConnection) {
    std::string rom;
    for (const CRamDatabaseInfo& info : CHandheldDevice::Open(Device()).Ram().List()) {
        if (info.IsReadOnly()) {
            rom = info.m_strName;
        }
    }
    ASSERT_FALSE(rom.empty());
    const CPalmDatabase game = GameApplication(std::vector<std::uint8_t>(3000, 0x4E));
    CPalmDatabase fake = game;
    fake.m_strName = rom;
    SavePalmDatabaseFile(m_home.Path() + "/Game.prc", game);
    SavePalmDatabaseFile(m_home.Path() + "/Fake.prc", fake);
    ASSERT_EQ(HotSync({"install", "--user", kUser, m_home.Path() + "/Game.prc",
                       m_home.Path() + "/Fake.prc"})
                  .exitCode,
              0);
    const std::string queue = m_home.Path() + "/.local/share/hotsync/" + kUser + "/Install/";

    const CommandResult sync = NetSync({"--user", kUser}, Device());
    EXPECT_EQ(sync.exitCode, 1) << sync.out << sync.err;
    EXPECT_NE(sync.out.find("Installed Game.prc"), std::string::npos) << sync.out;
    EXPECT_NE(sync.out.find("Cannot install Fake.prc: \"" + rom + "\" is in ROM"),
              std::string::npos)
        << sync.out;
    EXPECT_NE(sync.err.find("not installed from the install queue: Fake.prc"), std::string::npos)
        << sync.err;
    const std::optional<CPalmDatabase> installed =
        CHandheldDevice::Open(Device()).Ram().Load("Game");
    ASSERT_TRUE(installed);
    ASSERT_EQ(installed->m_resources.size(), 1u);
    EXPECT_EQ(installed->m_resources[0].m_data, game.m_resources[0].m_data);
    EXPECT_FALSE(fs::exists(queue + "Game.prc"));
    EXPECT_TRUE(fs::exists(queue + "Fake.prc"));
}

INSTANTIATE_TEST_SUITE_P(Forms, NetHotSyncTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "SerialOverTcp" : "NetSync";
                         });

// Arguments that do not go together are refused before anything is waited for.
TEST_F(HotSyncFixture, SyncRefusesConnectionOptionsWithoutAConnection) {
    const std::vector<std::vector<std::string>> wrong = {
        {"sync", "--user", kUser, "--port", "5000"},
        {"sync", "--user", kUser, "--new-user"},
        {"sync", "--user", kUser, "--net", "--device", Device()},
        {"sync", "--user", kUser, "--serial", "/dev/null", "--port", "5000"},
        {"sync", "--user", kUser, "--net", "--fail", "ReadRecord:1"},
        {"sync"},
    };
    for (const std::vector<std::string>& args : wrong) {
        const CommandResult refused = HotSync(args);
        EXPECT_EQ(refused.exitCode, 2) << args.back() << refused.err;
    }
}

} // namespace
