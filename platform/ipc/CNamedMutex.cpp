#include "platform/ipc/CNamedMutex.h"

#include <stdexcept>

#include "platform/ipc/XdgPaths.h"

std::string CNamedMutex::LockFilePath(const std::string& name) {
    if (name.empty() || name.front() == '.' || name.find('/') != std::string::npos) {
        throw std::invalid_argument("invalid mutex name \"" + name + "\"");
    }
    return OrvaneRuntimeFolder() + "/" + name + ".lock";
}

CNamedMutex::CNamedMutex(const std::string& name)
    : m_lock(std::make_unique<CLockFile>(LockFilePath(name))) {
    m_owned = m_lock->TryLock(CLockFile::EMode::Exclusive);
}

bool CNamedMutex::IsHeld(const std::string& name) {
    CLockFile probe(LockFilePath(name));
    if (!probe.TryLock(CLockFile::EMode::Shared)) {
        return true;
    }
    probe.Unlock();
    return false;
}
