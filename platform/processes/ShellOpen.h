#pragma once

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
