#include "desktop/app/CStartupGate.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "platform/hotsync/CHotSyncLock.h"
#include "platform/windows/CWindowList.h"
#include "platform/windows/CWindowRegistration.h"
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

TEST(CStartupGateTest, NoHotSyncSlipsBetweenTheCheckAndTheWindowListing) {
    CTempHome home;
    {
        // A HotSync that starts once the program passed its check finds the window listed.
        std::unique_ptr<CWindowRegistration> window;
        CStartupGate gate;
        ASSERT_EQ(gate.Check([&] {
            window = std::make_unique<CWindowRegistration>("OVDesktopMainFrame",
                                                           "Orvane Pro - Desktop 1.04", [] {});
        }),
                  EStartupRefusal::None);
        const CHotSyncLock hotSync;
        const CWindowList windows;
        const std::vector<CWindowHandle> listed = windows.EnumWindows();
        ASSERT_EQ(listed.size(), 1u);
        EXPECT_EQ(windows.GetWindowTitle(listed[0]), "Orvane Pro - Desktop 1.04");
    }
    // One that starts while the window is being listed is seen by the check.
    std::optional<CHotSyncLock> hotSync;
    CStartupGate gate;
    EXPECT_EQ(gate.Check([&] { hotSync.emplace(); }), EStartupRefusal::HotSyncInProgress);
}
