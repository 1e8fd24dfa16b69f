#pragma once

#include <optional>
#include <string>

// The program's options: --help, --help-all, --version and --screenshot FILE, beside Qt's
// standard ones (-style, -platform, ...), which QApplication then takes from the same command
// line. They are read before the GUI starts, so that the help, the version and a bad option
// need no display server.
class CDesktopCommandLine {
public:
    // Parses the raw arguments; no application object may exist yet. --help, --help-all (with
    // Qt's options) and --version print their text and end the process with 0; a bad option
    // prints the error with the usage and ends it with 2.
    void Process(int argc, char** argv);

    // Start up as usual, save a picture of the main window as PNG here, save the view state and
    // end.
    const std::optional<std::string>& ScreenshotFile() const { return m_screenshotFile; }

private:
    std::optional<std::string> m_screenshotFile;
};
