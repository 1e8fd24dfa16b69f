// The progress line of `hotsync sync`: on a terminal only, and not with --quiet.

#include <gtest/gtest.h>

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
    EXPECT_NE(sync.out.find("HotSync completed"), std::string::npos) << sync.out;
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

} // namespace
