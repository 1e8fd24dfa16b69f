#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// The folder part of a path: "." for a bare name, "/" for a file at the root.
std::string FolderOf(const std::string& path);

// The names in a folder, "." and ".." left out; none when it cannot be read.
std::vector<std::string> FileNamesIn(const std::string& folder);

// Removes the files of the folder whose names `matches` accepts; how many went.
std::size_t RemoveFilesWhere(const std::string& folder,
                             const std::function<bool(const std::string& name)>& matches);
