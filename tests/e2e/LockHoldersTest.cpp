// Refusals name who holds what: the orvane command, HotSync or desktop program that has the
// user's data, with its pid, whichever lock the refused command met first.

#include <gtest/gtest.h>
#include <string>

#include "platform/hotsync/CHotSyncLock.h"
#include "tests/e2e/HotSyncFixture.h"
#include "tests/e2e/RunOnTerminal.h"

namespace {

class LockHoldersTest : public HotSyncFixture {
protected:
    CommandResult Orvane(const std::vector<std::string>& args) const {
        return RunCommand(ORVANE_ORVANE_PATH, args);
    }
};

TEST_F(LockHoldersTest, RefusalsNameTheHolderAndWhatItDoes) {
    SyncOk();
    // An orvane command that waits for its question to be answered holds the user's data.
    CTerminalProgram deleting(ORVANE_ORVANE_PATH, {"delete", "--user", kUser, "Puzzle"});
    ASSERT_TRUE(deleting.WaitFor("[y/n]"));
    const std::string holder = "orvane delete (pid " + std::to_string(deleting.Pid()) +
                               ") is changing the user's data; try again when it has ended";
    const CommandResult refusals[] = {
        Orvane({"move", "--user", kUser, "--to", "card1", "Puzzle"}),
        Sync(),
    };
    for (const CommandResult& refused : refusals) {
        EXPECT_EQ(refused.exitCode, 1);
        EXPECT_NE(refused.err.find(holder), std::string::npos) << refused.err;
    }
    deleting.Type("n\n");
    EXPECT_EQ(deleting.Finish().exitCode, 1) << "nothing deleted";

    const CHotSyncLock hotSync;
    const CommandResult duringSync = Orvane({"move", "--user", kUser, "--to", "card1", "Puzzle"});
    EXPECT_EQ(duringSync.exitCode, 1);
    EXPECT_NE(duringSync.err.find("(pid " + std::to_string(::getpid()) + ") is running a HotSync"),
              std::string::npos)
        << duringSync.err;
}

} // namespace
