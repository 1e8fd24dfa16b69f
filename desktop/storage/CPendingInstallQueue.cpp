#include "desktop/storage/CPendingInstallQueue.h"

#include "catalog/CFileEntry.h"
#include "platform/hotsync/InstallAide.h"

namespace {
constexpr int kNoUser = -1;
}

int CPendingInstallQueue::RetargetPendingInstall(const CFileEntry& entry,
                                                 std::uint16_t newStorage) {
    if (m_strUserName.empty()) {
        return kNoUser;
    }
    int result = 0;
    if (entry.IsInRam()) {
        result = WithdrawFileFromInstall(m_strUserName, entry.m_strPath);
    }
    if (newStorage == 0) {
        result = QueueFileForInstall(m_strUserName, entry.m_strPath);
    }
    return result;
}

int CPendingInstallQueue::WithdrawPendingInstall(const CFileEntry& entry) {
    if (m_strUserName.empty()) {
        return kNoUser;
    }
    return WithdrawFileFromInstall(m_strUserName, entry.m_strPath);
}
