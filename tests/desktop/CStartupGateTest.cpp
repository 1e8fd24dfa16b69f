#include "desktop/app/CStartupGate.h"

#include <gtest/gtest.h>

#include "platform/hotsync/CHotSyncLock.h"
#include "tests/support/TempDir.h"

TEST(CStartupGateTest, Decisions) {
    struct SCase {
        bool mutexExisted;
        int statusResult;
        std::uint32_t status;
        EStartupRefusal expected;
    };
    const SCase cases[] = {
        {false, 0, 0, EStartupRefusal::None},  {false, 0, 1, EStartupRefusal::HotSyncInProgress},
        {false, -1, 1, EStartupRefusal::None}, // a failed query lets the program start
        {false, 0, 2, EStartupRefusal::None},  {true, 0, 1, EStartupRefusal::AlreadyRunning},
    };
    for (const SCase& test : cases) {
        EXPECT_EQ(CStartupGate::Decide(test.mutexExisted, test.statusResult, test.status),
                  test.expected)
            << test.mutexExisted << " " << test.statusResult << " " << test.status;
    }
}

TEST(CStartupGateTest, OneCopyAndNoneDuringAHotSync) {
    CTempHome home;
    {
        CStartupGate first;
        EXPECT_EQ(first.Check(), EStartupRefusal::None);
        CStartupGate second;
        EXPECT_EQ(second.Check(), EStartupRefusal::AlreadyRunning);
    }
    CHotSyncLock hotSync;
    CStartupGate during;
    EXPECT_EQ(during.Check(), EStartupRefusal::HotSyncInProgress);
}
