#pragma once

#include <cstdint>
#include <string>

#include "platform/ipc/CNamedMutex.h"

// Whether a HotSync is in progress: exactly while a running HotSync holds its CHotSyncLock.

// Held by the HotSync Manager for the whole of one HotSync, and by whatever must keep HotSyncs
// out meanwhile. Only one can be held at a time; IsHeld() tells whether this one got it, and
// HolderText() who has it when not.
class CHotSyncLock {
public:
    // `doing`: what the holder does meanwhile, for the message of a process refused the lock.
    explicit CHotSyncLock(std::string doing = "is running a HotSync");
    bool IsHeld() const { return m_mutex.IsOwned(); }
    // "hotsync sync (pid 4242) is running a HotSync"; see CNamedMutex::HolderText.
    std::string HolderText() const { return m_mutex.HolderText(); }

private:
    CNamedMutex m_mutex;
};

// The HotSync status query: writes 1 to `status` while a HotSync is in progress and 0
// otherwise, and returns 0; returns -1 (status untouched) when the runtime folder cannot be
// used. The desktop program refuses to start on a result of 0 with status 1.
int GetHotSyncStatus(std::uint32_t& status);
