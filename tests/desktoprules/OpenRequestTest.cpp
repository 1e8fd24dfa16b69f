// What a start of ovdesktop hands to the copy that runs: the request and its way there.
#include <chrono>

#include <gtest/gtest.h>

#include "desktop/handover/COpenRequest.h"
#include "desktop/handover/HandOver.h"
#include "platform/windows/CWindowRegistration.h"
#include "tests/support/TempDir.h"

namespace {

using namespace std::chrono_literals;

TEST(OpenRequestTest, ARequestComesBackAsItWasSentAndNothingElseDoes) {
    for (const SOpenRequest& request :
         {SOpenRequest{}, SOpenRequest{{"/home/ann/Game.prc", std::string("a\nb\0c", 5), ""}}}) {
        EXPECT_EQ(DecodeOpenRequest(EncodeOpenRequest(request)), request);
    }
    const std::string sent = EncodeOpenRequest({{"/home/ann/Game.prc"}});
    for (const std::string& other :
         {std::string(), std::string("docstogo user file"), sent.substr(0, sent.size() - 1),
          sent + "x", "x" + sent.substr(1)}) {
        EXPECT_FALSE(DecodeOpenRequest(other)) << other;
    }
}

TEST(OpenRequestTest, FilesAreNamedAbsolutely) {
    EXPECT_EQ(
        AbsoluteFilePaths({"Game.prc", "sub/Doc.pdb", "/abs/App.pqa", "../up.prc"}, "/home/ann"),
        (std::vector<std::string>{"/home/ann/Game.prc", "/home/ann/sub/Doc.pdb", "/abs/App.pqa",
                                  "/home/ann/../up.prc"}));
}

// The running copy's window takes the request and answers; without a window of the program
// (another program holds the mutex) the start is told so after a short wait; a window that does
// not answer in time is busy.
TEST(OpenRequestTest, TheRunningCopysWindowTakesTheRequest) {
    CTempHome home;
    EXPECT_EQ(HandToRunningCopy("OVDesktopMainFrame", {}, 100ms), EHandOver::NoWindow);

    CWindowRegistration window("OVDesktopMainFrame", "Orvane Pro - Desktop 1.04", [] {});
    std::optional<SOpenRequest> taken;
    window.SetDataHandler([&](const std::string& data) {
        taken = DecodeOpenRequest(data);
        return std::string(kOpenRequestTaken);
    });
    EXPECT_EQ(HandToRunningCopy("OVDesktopMainFrame", {{"/tmp/a.prc"}}), EHandOver::Handed);
    EXPECT_EQ(taken, SOpenRequest{{"/tmp/a.prc"}});

    window.SetDataHandler([](const std::string&) { return std::string("not for me"); });
    EXPECT_EQ(HandToRunningCopy("OVDesktopMainFrame", {}), EHandOver::NoWindow);

    std::function<void()> held; // a window whose event loop does not come round in time
    window.SetDataHandler([](const std::string&) { return std::string(kOpenRequestTaken); },
                          [&](std::function<void()> task) { held = std::move(task); });
    EXPECT_EQ(HandToRunningCopy("OVDesktopMainFrame", {}, 2s, 200ms), EHandOver::Busy);
    ASSERT_TRUE(held);
    held(); // taken late; the sender has gone
}

} // namespace
