#pragma once

#include <string>

#include "desktop/storage/IPendingInstalls.h"

// The pending installs of one HotSync user, kept through the platform's install aide, which
// queues PC files (by their path, m_strPath) for the next HotSync to install into RAM. An
// empty user name means that no user is known.
class CPendingInstallQueue : public IPendingInstalls {
public:
    explicit CPendingInstallQueue(std::string userName) : m_strUserName(std::move(userName)) {}

    int RetargetPendingInstall(const CFileEntry& entry, std::uint16_t newStorage) override;
    int WithdrawPendingInstall(const CFileEntry& entry) override;

private:
    std::string m_strUserName;
};
