#pragma once

#include <optional>
#include <string>

class QCoreApplication;

// The program's options: --help, --version and --screenshot FILE.
class CDesktopCommandLine {
public:
    // Parses the application's arguments. --help and --version print their text and end the
    // process with 0; a bad option prints the error with the usage and ends it with 2.
    void Process(const QCoreApplication& application);

    // Start up as usual, save a picture of the main window as PNG here, save the view state and
    // end.
    const std::optional<std::string>& ScreenshotFile() const { return m_screenshotFile; }

    // Whether the raw arguments ask for a screenshot, the help or the version, before Qt is
    // started: without a display such a run picks the offscreen platform.
    static bool NeedsNoScreen(int argc, char** argv);

private:
    std::optional<std::string> m_screenshotFile;
};
