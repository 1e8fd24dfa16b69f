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
    // The window is alive, yet the answer is Gone, and its close handler must not run in place of
    // the data handler.
    EXPECT_EQ(windows.SendData(window.Handle(), "file"), WindowCloseResult::Gone);
    EXPECT_FALSE(closed);
}

// Data can take another way to its handler than the close message: a program that must close
// its dialogs before it closes need not close them to take a file.
TEST(WindowDataMessageTest, DataGoesThroughItsOwnDeliveryHookWhenGiven) {
    CTempHome home;
    int closeDeliveries = 0;
    int dataDeliveries = 0;
    CWindowRegistration window(
        "Other", "Other", [] {},
        [&](std::function<void()> task) {
            ++closeDeliveries;
            task();
        });
    window.SetDataHandler([](const std::string& data) { return data; },
                          [&](std::function<void()> task) {
                              ++dataDeliveries;
                              task();
                          });
    const CWindowList windows(std::chrono::milliseconds(2000));
    std::string answer;
    EXPECT_EQ(windows.SendData(window.Handle(), "file", &answer), WindowCloseResult::Closed);
    EXPECT_EQ(answer, "file");
    EXPECT_EQ(dataDeliveries, 1);
    EXPECT_EQ(closeDeliveries, 0);
    EXPECT_EQ(windows.SendCloseMessage(window.Handle()), WindowCloseResult::Closed);
    EXPECT_EQ(closeDeliveries, 1);
    EXPECT_EQ(dataDeliveries, 1);
}
