#include "desktop/storage/CPendingInstallQueue.h"

#include "catalog/CFileEntry.h"
#include "platform/hotsync/InstallAide.h"

namespace {
constexpr int kNoUser = -1;
}

bool CPendingInstallQueue::TakesRamRoute(std::uint16_t storage) const {
    return storage == 0 || (storage == 1 && m_wCard1Kind == kCardKindHsFlash);
}

int CPendingInstallQueue::RetargetPendingInstall(const CFileEntry& entry,
                                                 std::uint16_t newStorage) {
    if (m_strUserName.empty()) {
        return kNoUser;
    }
    const bool queued = TakesRamRoute(entry.m_wStorage);
    const bool toQueue = TakesRamRoute(newStorage);
    int result = 0;
    if (queued && !toQueue) {
        result = WithdrawFileFromInstall(m_strUserName, entry.m_strPath);
    }
    if (toQueue && !queued) {
        result = QueueFileForInstall(m_strUserName, entry.m_strPath);
    }
    return result;
}

int CPendingInstallQueue::WithdrawPendingInstall(const CFileEntry& entry) {
    if (m_strUserName.empty()) {
        return kNoUser;
    }
    if (!TakesRamRoute(entry.m_wStorage)) {
        return 0;
    }
    return WithdrawFileFromInstall(m_strUserName, entry.m_strPath);
}
