#pragma once

#include <optional>
#include <string>
#include <vector>

// The program's options: --help, --help-all, --version and --screenshot FILE, and the PC files
// to install, beside Qt's standard ones (-style, -platform, ...), which QApplication then takes
// from the same command line. They are read before the GUI starts, so that the help, the
// version and a bad option need no display server.
class CDesktopCommandLine {
public:
    // Parses the raw arguments; no application object may exist yet. --help, --help-all (with
    // Qt's options) and --version print their text and end the process with 0; a bad option
    // prints the error with the usage and ends it with 2.
    void Process(int argc, char** argv);

    // Start up as usual, save a picture of the main window as PNG here, save the view state and
    // end.
    const std::optional<std::string>& ScreenshotFile() const { return m_screenshotFile; }
    // The PC files to install, as absolute paths in the file system's encoding.
    const std::vector<std::string>& Files() const { return m_files; }

private:
    std::optional<std::string> m_screenshotFile;
    std::vector<std::string> m_files;
};
