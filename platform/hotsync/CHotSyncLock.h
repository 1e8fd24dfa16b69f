#pragma once

#include <cstdint>

#include "platform/ipc/CNamedMutex.h"

// Whether a HotSync is in progress: exactly while a running HotSync holds its CHotSyncLock.

// Held by the HotSync Manager for the whole of one HotSync. Only one can be held at a time;
// IsHeld() tells whether this one got it.
class CHotSyncLock {
public:
    CHotSyncLock();
    bool IsHeld() const { return m_mutex.IsOwned(); }

private:
    CNamedMutex m_mutex;
};

// The HotSync status query: writes 1 to `status` while a HotSync is in progress and 0
// otherwise, and returns 0; returns -1 (status untouched) when the runtime folder cannot be
// used. The desktop program refuses to start on a result of 0 with status 1.
int GetHotSyncStatus(std::uint32_t& status);
