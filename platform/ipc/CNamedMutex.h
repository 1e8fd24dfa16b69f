#pragma once

#include <memory>
#include <string>

#include "platform/ipc/CLockFile.h"

// A mutex that other processes of the same user can see by its name ("OVPROAPP"): an flocked
// file NAME.lock in the runtime folder. It is created owned. When another live holder has it
// already, AlreadyExisted() says so and this object does not own it. Ownership lasts as long as
// the object, and at most as long as the process: the kernel drops the lock when the process
// ends, so a crash leaves no stale lock.
// The mutex the desktop program holds for the whole of its run.
inline constexpr char kDesktopMutexName[] = "OVPROAPP";

class CNamedMutex {
public:
    // Throws std::invalid_argument for a name that is empty or holds '/', or starts with '.'
    // and std::system_error when the lock file cannot be opened.
    explicit CNamedMutex(const std::string& name);

    bool AlreadyExisted() const { return !m_owned; }
    bool IsOwned() const { return m_owned; }

    // Whether some live object owns the mutex now, without taking it.
    static bool IsHeld(const std::string& name);

private:
    static std::string LockFilePath(const std::string& name);

    std::unique_ptr<CLockFile> m_lock;
    bool m_owned = false;
};
