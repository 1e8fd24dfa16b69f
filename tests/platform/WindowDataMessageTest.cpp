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
    window.SetDataHandler([&](const std::string& data) { received = data; });
    const CWindowList windows(std::chrono::milliseconds(2000));
    // The length is given because the text contains a NUL: 11 bytes up to the line feed, the NUL,
    // and "end" make 15.
    const std::string data("\"a b\" $(x)\n\0end", 15);
    EXPECT_EQ(windows.SendData(window.Handle(), data), WindowCloseResult::Closed);
    // Read without a lock; this relies on SendData returning after the handler has finished.
    EXPECT_EQ(received, data);
}

TEST(WindowDataMessageTest, AWindowWithoutADataHandlerTurnsTheMessageAway) {
    CTempHome home;
    bool closed = false;
    CWindowRegistration window("Other", "Other", [&] { closed = true; });
    const CWindowList windows(std::chrono::milliseconds(2000));
    // The window is alive, yet the answer is Gone, and its close handler must not run in place of
    // the data handler.
    EXPECT_EQ(windows.SendData(window.Handle(), "file"), WindowCloseResult::Gone);
    EXPECT_FALSE(closed);
}
