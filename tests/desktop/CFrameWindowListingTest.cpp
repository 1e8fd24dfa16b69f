#include "desktop/frame/gui/CFrameWindowListing.h"

#include <atomic>
#include <thread>

#include <QCoreApplication>
#include <QDialog>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include "desktop/frame/gui/CMainFrame.h"
#include "platform/windows/CWindowList.h"
#include "tests/support/TempDir.h"

namespace {

// The HotSync's side: every listed window whose title carries the desktop program's text gets
// the close message, from another thread as from another process.
std::vector<WindowCloseResult> CloseDesktopWindows() {
    std::vector<WindowCloseResult> results;
    const CWindowList windows;
    for (const CWindowHandle& window : windows.EnumWindows()) {
        const auto title = windows.GetWindowTitle(window);
        if (title && title->find("Orvane Pro - Desktop") != std::string::npos) {
            results.push_back(windows.SendCloseMessage(window));
        }
    }
    return results;
}

} // namespace

TEST(CFrameWindowListingTest, CloseRequestRunsOnTheGuiThreadBeforeTheAnswer) {
    CTempHome home;
    const std::thread::id guiThread = std::this_thread::get_id();
    std::atomic<bool> handled = false;
    std::atomic<bool> onGuiThread = false;
    CFrameWindowListing listing([&] {
        onGuiThread = std::this_thread::get_id() == guiThread;
        handled = true;
    });
    ASSERT_TRUE(listing.IsListed());

    std::vector<WindowCloseResult> results;
    std::atomic<bool> done = false;
    std::thread hotSync([&] {
        results = CloseDesktopWindows();
        done = true;
    });
    while (!done) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    hotSync.join();
    EXPECT_EQ(results, std::vector<WindowCloseResult>{WindowCloseResult::Closed});
    EXPECT_TRUE(handled);
    EXPECT_TRUE(onGuiThread);
    EXPECT_STREQ(CMainFrame::kTitle, "Orvane Pro - Desktop 1.04");
}

TEST(CFrameWindowListingTest, OpenDialogIsCancelledBeforeTheHandlerRuns) {
    CTempHome home;
    QEventLoop programLoop;
    bool dialogEnded = false;
    bool handledAfterDialog = false;
    CFrameWindowListing listing([&] { handledAfterDialog = dialogEnded; });
    ASSERT_TRUE(listing.IsListed());

    std::vector<WindowCloseResult> results;
    std::thread hotSync;
    QTimer::singleShot(0, [&] {
        QDialog dialog;
        // Should the close request not cancel it, the dialog ends by itself, as accepted.
        QTimer::singleShot(5000, &dialog, &QDialog::accept);
        QTimer::singleShot(0, [&] {
            hotSync = std::thread([&] {
                results = CloseDesktopWindows();
                QMetaObject::invokeMethod(&programLoop, &QEventLoop::quit, Qt::QueuedConnection);
            });
        });
        EXPECT_EQ(dialog.exec(), QDialog::Rejected);
        dialogEnded = true;
    });
    programLoop.exec();
    hotSync.join();
    EXPECT_EQ(results, std::vector<WindowCloseResult>{WindowCloseResult::Closed});
    EXPECT_TRUE(handledAfterDialog);
}
