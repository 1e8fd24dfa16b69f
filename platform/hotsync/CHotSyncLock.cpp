#include "platform/hotsync/CHotSyncLock.h"

#include <exception>
#include <utility>

namespace {
const char* const kHotSyncMutexName = "HotSync";
}

CHotSyncLock::CHotSyncLock(std::string doing) : m_mutex(kHotSyncMutexName, std::move(doing)) {}

int GetHotSyncStatus(std::uint32_t& status) {
    try {
        status = CNamedMutex::IsHeld(kHotSyncMutexName) ? 1 : 0;
        return 0;
    } catch (const std::exception&) {
        return -1;
    }
}
