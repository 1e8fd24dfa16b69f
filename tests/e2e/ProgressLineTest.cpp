// The progress line of `hotsync sync` (standard output) and of `hotsync net` transfers
// (standard error): on a terminal only, and not with --quiet.

#include <algorithm>
#include <future>
#include <gtest/gtest.h>
#include <regex>

#include "hotsync/dlp/CSocketStream.h"
#include "tests/e2e/HotSyncFixture.h"
#include "tests/e2e/RunOnTerminal.h"

namespace {

// The escape sequence that erases the rest of the line, which only the progress line writes.
constexpr const char* kEraseLine = "\033[K";

class ProgressLineTest : public HotSyncFixture {
protected:
    CommandResult SyncOnTerminal(std::vector<std::string> extra) const {
        std::vector<std::string> args = {"sync", "--user", kUser, "--device", Device()};
        args.insert(args.end(), extra.begin(), extra.end());
        return RunOnTerminal(ORVANE_HOTSYNC_PATH, args, "");
    }
};

TEST_F(ProgressLineTest, ShownOnATerminalWithTheRecordsDone) {
    const CommandResult sync = SyncOnTerminal({});
    ASSERT_EQ(sync.exitCode, 0) << sync.out;
    EXPECT_NE(sync.out.find(kEraseLine), std::string::npos) << sync.out;
    EXPECT_NE(sync.out.find("OrvaneDB 1 of "), std::string::npos) << sync.out;
    EXPECT_NE(sync.out.find(" records"), std::string::npos) << sync.out;
    EXPECT_NE(sync.out.find(" requests"), std::string::npos) << sync.out;
    for (const char* plural : {" 1 requests", " of 1 records"}) {
        EXPECT_EQ(sync.out.find(plural), std::string::npos) << sync.out;
    }
    EXPECT_NE(sync.out.find("HotSync completed"), std::string::npos) << sync.out;
}

// The line counts the kilobytes the requests carry (whatever they ask): a card install's chunks
// with the rest.
TEST_F(ProgressLineTest, CountsTheKilobytesTheRequestsCarry) {
    SyncOk();
    const std::string file = m_home.Path() + "/notes.txt";
    WriteBytes(file, std::vector<std::uint8_t>(200 * 1024, 'x'));
    const CommandResult queued = RunCommand(
        ORVANE_ORVANE_PATH, {"install", "--user", kUser, "--yes", "--to", "card1", file});
    ASSERT_EQ(queued.exitCode, 0) << queued.err << queued.out;
    const CommandResult sync = SyncOnTerminal({});
    ASSERT_EQ(sync.exitCode, 0) << sync.out;
    const std::regex sent(R"(, (\d+) KB sent)");
    unsigned long most = 0;
    for (auto it = std::sregex_iterator(sync.out.begin(), sync.out.end(), sent);
         it != std::sregex_iterator(); ++it) {
        most = std::max(most, std::stoul((*it)[1]));
    }
    EXPECT_GE(most, 200u) << sync.out;
}

TEST_F(ProgressLineTest, NotShownWhenQuietOrWhenOutputIsNotATerminal) {
    const CommandResult quiet = SyncOnTerminal({"--quiet"});
    ASSERT_EQ(quiet.exitCode, 0) << quiet.out;
    EXPECT_EQ(quiet.out.find(kEraseLine), std::string::npos) << quiet.out;

    const CommandResult piped = Sync();
    ASSERT_EQ(piped.exitCode, 0) << piped.out << piped.err;
    EXPECT_EQ(piped.out.find(kEraseLine), std::string::npos) << piped.out;
    EXPECT_EQ(piped.out.find('\r'), std::string::npos) << piped.out;
}

// A backup over loopback with the simulated handheld calling: its progress counts the databases
// on a terminal, and leaves no trace on standard error otherwise.
TEST_F(ProgressLineTest, NetTransfersCountTheDatabasesOnTheTerminalOnly) {
    for (const bool terminal : {true, false}) {
        // A port no one listens on now (the tests run in parallel, so never the NetSync port).
        const std::string port = std::to_string(CListeningSocket("127.0.0.1", 0).Port());
        auto handheld = std::async(std::launch::async, [&] {
            return HotSync({"device", "connect", Device(), "127.0.0.1:" + port, "--wait", "20"});
        });
        const std::vector<std::string> args = {"net",    "backup", "--to", Device() + "-backup",
                                               "--port", port};
        const CommandResult backup =
            terminal ? RunOnTerminal(ORVANE_HOTSYNC_PATH, args, "") : HotSync(args);
        ASSERT_EQ(backup.exitCode, 0) << backup.out << backup.err;
        EXPECT_EQ(handheld.get().exitCode, 0);
        const std::string& shown = terminal ? backup.out : backup.err;
        EXPECT_EQ(shown.find("[1/") != std::string::npos, terminal) << shown;
        EXPECT_EQ(shown.find(kEraseLine) != std::string::npos, terminal) << shown;
    }
}

} // namespace
