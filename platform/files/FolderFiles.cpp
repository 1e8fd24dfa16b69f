#include "platform/files/FolderFiles.h"

#include <dirent.h>
#include <unistd.h>

std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::vector<std::string> FileNamesIn(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) {
        return names;
    }
    while (const dirent* item = ::readdir(dir)) {
        std::string name = item->d_name;
        if (name != "." && name != "..") {
            names.push_back(std::move(name));
        }
    }
    ::closedir(dir);
    return names;
}

std::size_t RemoveFilesWhere(const std::string& folder,
                             const std::function<bool(const std::string& name)>& matches) {
    std::size_t removed = 0;
    for (const std::string& name : FileNamesIn(folder)) {
        if (matches(name) && ::unlink((folder + "/" + name).c_str()) == 0) {
            ++removed;
        }
    }
    return removed;
}
