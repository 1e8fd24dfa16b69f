// The window list's data message: how a program's second start hands its file to the running one.
#include <gtest/gtest.h>

#include <string>

#include "platform/windows/CWindowList.h"
#include "platform/windows/CWindowRegistration.h"
#include "tests/support/TempDir.h"

TEST(WindowDataMessageTest, TheDataHandlerRunsBeforeTheSenderReturns) {
    CTempHome home;
    CWindowRegistration window("DocsToGo", "Documents To Go", [] {});
    std::string received;
    window.SetDataHandler([&](const std::string& data) {
        received = data;
        return "took " + data;
    });
    const CWindowList windows(std::chrono::milliseconds(2000));
    const std::string data("\"a b\" $(x)\n\0end", 15);
    std::string answer;
    EXPECT_EQ(windows.SendData(window.Handle(), data, &answer), WindowCloseResult::Closed);
    EXPECT_EQ(received, data);
    // What the handler answers reaches the sender: a second start learns what became of its file.
    EXPECT_EQ(answer, "took " + data);
    EXPECT_EQ(windows.SendData(window.Handle(), "again"), WindowCloseResult::Closed);
}

TEST(WindowDataMessageTest, AWindowWithoutADataHandlerTurnsTheMessageAway) {
    CTempHome home;
    bool closed = false;
    CWindowRegistration window("Other", "Other", [&] { closed = true; });
    const CWindowList windows(std::chrono::milliseconds(2000));
    EXPECT_EQ(windows.SendData(window.Handle(), "file"), WindowCloseResult::Gone);
    EXPECT_FALSE(closed);
}
