#pragma once

#include <string>

// Opens a PC file with the desktop shell ("open"). A failure is told to the user in a message
// box, "Could not open FILE: REASON" (the shell of the PC platform shows its own error; the
// one here does not). Returns true when the file was handed to the shell.
bool ShellOpenOrTell(const std::string& path);

// The same for callers that go on either way: always 1.
int ShellOpen(const std::string& path);
