#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ipc/CLockFile.h"
#include "platform/ipc/CLockHolder.h"

// A mutex that other processes of the same user can see by its name ("OVPROAPP"): an flocked
// file NAME.lock in the runtime folder. It is created owned. When another live holder has it
// already, AlreadyExisted() says so, this object does not own it, and HolderText() tells who
// does. Ownership lasts as long as the object, and at most as long as the process: the kernel
// drops the lock when the process ends, so a crash leaves no stale lock.
// The mutex the desktop program holds for the whole of its run.
inline constexpr char kDesktopMutexName[] = "OVPROAPP";

class CNamedMutex {
public:
    // `doing` says what this process does while it owns the mutex, for the message of a
    // process refused it ("is changing the user's data"). Throws std::invalid_argument for a
    // name that is empty or holds '/', or starts with '.' and std::system_error when the lock
    // file cannot be opened.
    explicit CNamedMutex(const std::string& name, std::string doing = "holds the lock");
    ~CNamedMutex();
    CNamedMutex(const CNamedMutex&) = delete;
    CNamedMutex& operator=(const CNamedMutex&) = delete;

    bool AlreadyExisted() const { return !m_owned; }
    bool IsOwned() const { return m_owned; }

    // Who owns the mutex this object was refused, and what it does: "orvane install (pid 4242)
    // is changing the user's data", or "another process holds PATH" when no running owner is
    // on record (a program that keeps none, or one stopped just as it took the mutex).
    std::string HolderText() const;

    // Whether some live object owns the mutex now, without taking it.
    static bool IsHeld(const std::string& name);

private:
    static std::string LockFilePath(const std::string& name);
    bool Take(const std::string& doing);

    std::unique_ptr<CLockFile> m_lock;
    bool m_owned = false;
    std::optional<CLockHolder> m_holder; // when refused
};
