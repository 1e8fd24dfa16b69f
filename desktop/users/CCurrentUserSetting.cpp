#include "desktop/users/CCurrentUserSetting.h"

#include "platform/registry/CRegistryKey.h"

bool CCurrentUserSetting::GetCurrentUser(CHotSyncUser& user) const {
    CRegistryKey registry;
    if (registry.Open(kKey) != ERegResult::Success) {
        return false;
    }
    std::string name;
    if (registry.ReadString("CurrentUser", name) != ERegResult::Success) {
        return false;
    }
    user.m_strName = name;
    registry.ReadDword("CurrentUserID", user.m_dwUserId);
    return true;
}

bool CCurrentUserSetting::SetCurrentUser(const CHotSyncUser& user) {
    CRegistryKey registry;
    if (registry.Create(kKey) != ERegResult::Success ||
        registry.WriteString("CurrentUser", user.m_strName) != ERegResult::Success) {
        return false;
    }
    return registry.WriteDword("CurrentUserID", user.m_dwUserId) == ERegResult::Success;
}
