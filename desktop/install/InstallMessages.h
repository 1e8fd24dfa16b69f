#pragma once

#include <string>

inline constexpr const char* kMsgNotForRam = "This file type cannot be installed to Palm RAM!";

// The reinstall question for a file of that name already on the destination (0 RAM, else a
// card number).
std::string ReinstallQuestion(const std::string& fileName, int destination);
// A dropped or named path that is a folder.
std::string FolderNotInstalledMessage(const std::string& path);
// A file that is not installed, and why ("PATH cannot be installed: REASON."): it is gone or
// cannot be read, or the install queue did not take it.
std::string NotInstalledMessage(const std::string& path, const std::string& reason);
