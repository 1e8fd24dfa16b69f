#pragma once

#include <memory>
#include <optional>
#include <string>

class CMainFrame;
class CFrameWindowListing;

// The program from start to end: the checks before anything is shown, the user and the main
// window, the event loop, and the end by the user, by a HotSync's close request or after a
// screenshot. Make it after the QApplication.
class CDesktopApplication {
public:
    CDesktopApplication();
    ~CDesktopApplication();

    // The process's exit code: 0 after a normal end, 1 when the program refused to start or
    // could not build its window (the user has been told).
    int Run(const std::optional<std::string>& screenshotFile);

private:
    // A HotSync's close request: saves everything and ends the program before answering.
    void CloseForHotSync();
    bool SaveScreenshot(const std::string& file);

    std::unique_ptr<CMainFrame> m_frame;
    std::unique_ptr<CFrameWindowListing> m_listing;
};
