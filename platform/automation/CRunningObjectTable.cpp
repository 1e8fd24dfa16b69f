#include "platform/automation/CRunningObjectTable.h"

#include "platform/ipc/XdgPaths.h"

bool CRunningObjectTable::IsValidClassName(const std::string& classId) {
    return !classId.empty() && classId.size() <= 64 && classId.front() != '.' &&
           classId.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                     "0123456789{}-._") == std::string::npos;
}

std::string CRunningObjectTable::Folder() {
    return OrvaneRuntimeSubfolder("objects");
}

std::string CRunningObjectTable::SocketPath(const std::string& classId) {
    return Folder() + "/" + classId + ".sock";
}

std::string CRunningObjectTable::LockPath(const std::string& classId) {
    return Folder() + "/" + classId + ".lock";
}
