#include "platform/ipc/XdgPaths.h"

#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// An XDG base folder: the variable when it holds an absolute path, else HOME + the fallback.
std::string XdgBase(const char* variable, const char* fallbackUnderHome) {
    std::string value = Environment(variable);
    if (!value.empty() && value.front() == '/') {
        return value;
    }
    std::string home = Environment("HOME");
    if (home.empty()) {
        home = "/";
    }
    return home + "/" + fallbackUnderHome;
}

void MakeFolder(const std::string& path, mode_t mode) {
    if (::mkdir(path.c_str(), mode) != 0 && errno != EEXIST) {
        throw std::runtime_error("cannot create " + path);
    }
}

} // namespace

std::string OrvaneConfigFolder() {
    return XdgBase("XDG_CONFIG_HOME", ".config") + "/orvane";
}

std::string OrvaneCacheFolder() {
    return XdgBase("XDG_CACHE_HOME", ".cache") + "/orvane";
}

std::string HotSyncRootFolder() {
    return XdgBase("XDG_DATA_HOME", ".local/share") + "/hotsync";
}

std::string OrvaneRuntimeFolder() {
    const std::string runtime = Environment("XDG_RUNTIME_DIR");
    const std::string folder = (!runtime.empty() && runtime.front() == '/')
                                   ? runtime + "/orvane"
                                   : "/tmp/orvane-" + std::to_string(::getuid());
    MakeFolder(folder, 0700);
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) ||
        info.st_uid != ::getuid() || (info.st_mode & 077) != 0) {
        throw std::runtime_error(folder + " is not a private folder of this user");
    }
    return folder;
}

std::string OrvaneRuntimeSubfolder(const std::string& name) {
    const std::string folder = OrvaneRuntimeFolder() + "/" + name;
    MakeFolder(folder, 0700);
    return folder;
}
