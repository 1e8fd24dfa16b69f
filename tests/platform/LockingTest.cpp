#include "platform/hotsync/CHotSyncLock.h"
#include "platform/ipc/CNamedMutex.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/platform/ForkedChild.h"
#include "tests/support/TempDir.h"

namespace {

// Runs `body` in a child process and returns its exit code.
template <typename Body>
int InChildProcess(Body body) {
    return CForkedChild([&](CForkedChild&) { return body(); }).Wait();
}

TEST(NamedMutexTest, ASecondHolderSeesThatItExisted) {
    CTempHome home;
    {
        CNamedMutex first("OVPROAPP");
        EXPECT_FALSE(first.AlreadyExisted());
        EXPECT_TRUE(CNamedMutex::IsHeld("OVPROAPP"));
        EXPECT_EQ(InChildProcess([] { return CNamedMutex("OVPROAPP").AlreadyExisted() ? 7 : 0; }),
                  7);
        EXPECT_TRUE(CNamedMutex("OVPROAPP").AlreadyExisted());
        EXPECT_FALSE(CNamedMutex("OTHER").AlreadyExisted());
    }
    EXPECT_FALSE(CNamedMutex::IsHeld("OVPROAPP"));
    EXPECT_FALSE(CNamedMutex("OVPROAPP").AlreadyExisted());
    EXPECT_THROW(CNamedMutex("../x"), std::invalid_argument);
}

TEST(NamedMutexTest, AKilledHolderLeavesNoStaleLock) {
    CTempHome home;
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    if (holder == 0) {
        CNamedMutex mutex("OVPROAPP");
        const char ok = mutex.IsOwned() ? '1' : '0';
        (void)!::write(ready[1], &ok, 1);
        ::pause();
        ::_exit(0);
    }
    char ok = 0;
    ASSERT_EQ(::read(ready[0], &ok, 1), 1);
    EXPECT_EQ(ok, '1');
    EXPECT_TRUE(CNamedMutex("OVPROAPP").AlreadyExisted());
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    EXPECT_FALSE(CNamedMutex("OVPROAPP").AlreadyExisted());
    ::close(ready[0]);
    ::close(ready[1]);
}

TEST(HotSyncStatusTest, InProgressExactlyWhileTheLockIsHeld) {
    CTempHome home;
    std::uint32_t status = 7;
    EXPECT_EQ(GetHotSyncStatus(status), 0);
    EXPECT_EQ(status, 0u);
    {
        CHotSyncLock hotSync;
        ASSERT_TRUE(hotSync.IsHeld());
        EXPECT_FALSE(CHotSyncLock().IsHeld());
        EXPECT_EQ(GetHotSyncStatus(status), 0);
        EXPECT_EQ(status, 1u);
        EXPECT_EQ(InChildProcess([] {
                      std::uint32_t seen = 0;
                      return GetHotSyncStatus(seen) == 0 ? static_cast<int>(seen) : 9;
                  }),
                  1);
    }
    EXPECT_EQ(GetHotSyncStatus(status), 0);
    EXPECT_EQ(status, 0u);
}

} // namespace
