#include "platform/CRunningObjectTable.h"

#include <cerrno>
#include <stdexcept>
#include <sys/stat.h>

#include "platform/XdgPaths.h"

bool CRunningObjectTable::IsValidClassName(const std::string& classId) {
    return !classId.empty() && classId.size() <= 64 && classId.front() != '.' &&
           classId.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                     "0123456789{}-._") == std::string::npos;
}

std::string CRunningObjectTable::Folder() {
    const std::string folder = OrvaneRuntimeFolder() + "/objects";
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        throw std::runtime_error("cannot create " + folder);
    }
    return folder;
}

std::string CRunningObjectTable::SocketPath(const std::string& classId) {
    return Folder() + "/" + classId + ".sock";
}

std::string CRunningObjectTable::LockPath(const std::string& classId) {
    return Folder() + "/" + classId + ".lock";
}
