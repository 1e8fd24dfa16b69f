#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/processes/CChildProcess.h"

class CDocsToGoSettings;

// Hands a PC file to the Documents To Go program: starts the program when no window of its
// class is open and waits for the window (a bounded number of waits, stopping as soon as it
// shows), then starts the program again with the PC path, which the running program takes
// over; the plug-in waits (bounded) for that second start to end, which it does once the running
// program has queued the converted document. Both starts use an argument vector: the PC path
// reaches the program as one argument, unchanged, whatever characters it holds.
class CDocsToGoLauncher {
public:
    explicit CDocsToGoLauncher(const CDocsToGoSettings& settings) : m_settings(settings) {}

    // True once the program was started with the file. False, with nothing started, when there
    // is no usable converter path; false after telling the user when a start fails.
    bool Convert(const std::string& pcPath) const;

private:
    bool IsRunning() const;
    // Starts the program with these arguments after its path; tells the user when it cannot.
    std::optional<CChildProcess> Start(const std::string& program,
                                       const std::vector<std::string>& arguments) const;
    void WaitForWindow() const;

    const CDocsToGoSettings& m_settings;
};
