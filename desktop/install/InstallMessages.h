#pragma once

#include <string>

inline constexpr const char* kMsgNotForRam = "This file type cannot be installed to Palm RAM!";

// The reinstall question for a file of that name already on the destination (0 RAM, else a
// card number).
std::string ReinstallQuestion(const std::string& fileName, int destination);
// A dropped or named path that is a folder, or a file that is gone or cannot be read.
std::string FolderNotInstalledMessage(const std::string& path);
std::string UnreadableFileMessage(const std::string& path, const std::string& reason);
