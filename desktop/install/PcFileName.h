#pragma once

#include <optional>
#include <string>

#include "desktop/storage/PendingInstallName.h" // PcFileName

// Whether the PC file is a Palm file that handheld RAM takes (prc, pdb, pqa), judged by its
// file name alone, so that a dot in a folder's name plays no part.
bool IsPalmFilePath(const std::string& path);
// Why the path cannot be installed, told to the user: a folder, a file that does not exist or
// cannot be read. None for a readable file.
std::optional<std::string> InstallRefusal(const std::string& path);
