#include "platform/hotsync/CHotSyncLock.h"
#include "platform/ipc/CNamedMutex.h"

#include <csignal>
#include <gtest/gtest.h>
#include <string>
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

// A process refused the mutex learns who holds it and what it does, from the record the holder
// keeps in the lock file; the record of a holder that was killed counts for nothing.
TEST(NamedMutexTest, ARefusalNamesTheHolderAndWhatItDoes) {
    CTempHome home;
    CForkedChild holder([](CForkedChild& child) {
        const CNamedMutex mutex("OVPROAPP", "is changing the user's data");
        child.SignalReady();
        ::pause();
        return 0;
    });
    ASSERT_TRUE(holder.WaitReady());
    const std::string program = "platform_tests";
    {
        const CNamedMutex refused("OVPROAPP");
        ASSERT_TRUE(refused.AlreadyExisted());
        EXPECT_EQ(refused.HolderText(), program + " (pid " + std::to_string(holder.Pid()) +
                                            ") is changing the user's data");
    }
    holder.Kill();
    holder.Wait();
    const CNamedMutex taken("OVPROAPP", "is testing");
    ASSERT_TRUE(taken.IsOwned());
    EXPECT_EQ(CNamedMutex("OVPROAPP").HolderText(),
              program + " (pid " + std::to_string(::getpid()) + ") is testing");
}

// A process that only asks whether the mutex is held (IsHeld, the HotSync status query) never
// makes another process's take fail, although it holds the lock for a moment.
TEST(NamedMutexTest, AskingWhetherItIsHeldNeverRefusesATake) {
    CTempHome home;
    CForkedChild asker([](CForkedChild& child) {
        child.SignalReady();
        for (;;) {
            CNamedMutex::IsHeld("HotSync");
        }
        return 0;
    });
    ASSERT_TRUE(asker.WaitReady());
    int refused = 0;
    for (int take = 0; take < 2000; ++take) {
        refused += CNamedMutex("HotSync").AlreadyExisted() ? 1 : 0;
    }
    EXPECT_EQ(refused, 0);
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
