#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/processes/CChildProcess.h"

class CDocsToGoSettings;

// Hands a PC file to the Documents To Go program: starts the program when no window of its
// class is open and waits for the window (a bounded number of waits, stopping as soon as it
// shows), then starts the program again with the PC path, which the running program takes
// over; that second start ends once the running program has converted and queued the document,
// with exit status 0, or non-zero and the reason on its standard error. The plug-in waits
// (bounded) for it and takes only exit status 0 for a conversion. Both starts use an argument
// vector: the PC path reaches the program as one argument, unchanged, whatever characters it
// holds; the HotSync user of the install reaches it in the environment (DocsToGo::kUserVariable).
class CDocsToGoLauncher {
public:
    explicit CDocsToGoLauncher(const CDocsToGoSettings& settings) : m_settings(settings) {}

    // True once the program has converted the file for the user (the program's own choice of
    // user when the name is empty). False, with nothing started, when there is no usable
    // converter path; false after telling the user when a start fails, the program reports a
    // failure, or it does not report within the hand-over wait.
    bool Convert(const std::string& pcPath, const std::string& userName) const;

private:
    bool IsRunning() const;
    // Starts the program with these arguments after its path and these environment settings;
    // tells the user when it cannot.
    std::optional<CChildProcess> Start(const std::string& program,
                                       const std::vector<std::string>& arguments,
                                       const std::vector<std::string>& environment,
                                       CChildProcess::EStreams streams) const;
    void WaitForWindow() const;

    const CDocsToGoSettings& m_settings;
};
