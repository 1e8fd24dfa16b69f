#pragma once

#include <optional>
#include <string>

// PC paths as the installer reads them: on this platform a file's name is the text after the
// last "/" of its path (a backslash is an ordinary character of a name).
std::string PcFileName(const std::string& path);
// Whether the PC file is a Palm file that handheld RAM takes (prc, pdb, pqa), judged by its
// file name alone, so that a dot in a folder's name plays no part.
bool IsPalmFilePath(const std::string& path);
// Why the path cannot be installed, told to the user: a folder, a file that does not exist or
// cannot be read. None for a readable file.
std::optional<std::string> InstallRefusal(const std::string& path);
