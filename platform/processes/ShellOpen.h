#pragma once

#include <chrono>
#include <string>
#include <vector>

// The desktop shell's "open": hands a file to the program the user's desktop opens it with.
// The command is `xdg-open`, or the words of the environment variable ORVANE_OPEN_COMMAND when
// it is set and not blank (split at spaces and tabs; no quoting, no shell). The path is added as
// the last argument, never through a shell.

// The argument vector that opens `path`. A relative path starting with '-' gets "./" in front
// so that the command cannot take it for an option.
std::vector<std::string> ShellOpenCommand(const std::string& path);

// Starts the command and does not wait for it. False when it could not be started (then
// `error`, when given, says why).
bool ShellOpenPath(const std::string& path, std::string* error = nullptr);

// Opens a file and tells whether that failed, as the desktop shell of the PC platform shows its
// own error: false, with the reason in `reason`, when the file is not there, when the command
// cannot be started, or when it ends within `settle` with a failure exit code (xdg-open's codes
// are put in words). A command still running after `settle` counts as a success.
bool ShellOpenFile(const std::string& path, std::string& reason,
                   std::chrono::milliseconds settle = std::chrono::milliseconds(300));
