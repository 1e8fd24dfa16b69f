#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

class CMainFrame;
class CFrameWindowListing;
class CHandedFiles;

// The program from start to end: the checks before anything is shown, the user and the main
// window, the event loop, and the end by the user, by a HotSync's close request or after a
// screenshot. One program, one window: a start while another copy runs hands its files to that
// copy's window, which comes to the front, and ends. Make it after the QApplication.
class CDesktopApplication {
public:
    CDesktopApplication();
    ~CDesktopApplication();

    // The process's exit code: 0 after a normal end or a hand-over to the running copy, 1 when
    // the program refused to start or could not build its window (the user has been told).
    // The files (absolute paths) are installed once the window is up.
    int Run(const std::optional<std::string>& screenshotFile,
            const std::vector<std::string>& files = {});

private:
    // A HotSync's close request: saves everything and ends the program before answering.
    void CloseForHotSync();
    bool SaveScreenshot(const std::string& file);
    // Another copy holds the program's mutex: its window takes the files. The exit code.
    static int HandOverToRunningCopy(const std::vector<std::string>& files);

    std::unique_ptr<CMainFrame> m_frame;
    std::unique_ptr<CFrameWindowListing> m_listing;
    std::unique_ptr<CHandedFiles> m_handedFiles;
};
