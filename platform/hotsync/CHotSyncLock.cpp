#include "platform/hotsync/CHotSyncLock.h"

#include <exception>

namespace {
const char* const kHotSyncMutexName = "HotSync";
}

CHotSyncLock::CHotSyncLock() : m_mutex(kHotSyncMutexName) {}

int GetHotSyncStatus(std::uint32_t& status) {
    try {
        status = CNamedMutex::IsHeld(kHotSyncMutexName) ? 1 : 0;
        return 0;
    } catch (const std::exception&) {
        return -1;
    }
}
