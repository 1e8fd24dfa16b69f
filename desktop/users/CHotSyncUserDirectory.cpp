#include "desktop/users/CHotSyncUserDirectory.h"

#include "desktop/users/CCurrentUserSetting.h"
#include "desktop/users/IHotSyncUserLibrary.h"
#include "platform/hotsync/HotSyncUserData.h"

std::size_t CHotSyncUserDirectory::EnumHotSyncUsers(std::vector<CHotSyncUser>& users) {
    const int count = m_library.UserCount();
    for (int index = 0; index < count; ++index) {
        CHotSyncUser user;
        user.m_dwUserId = m_library.UserIdAt(index);
        user.m_strName = m_library.UserName(user.m_dwUserId);
        users.push_back(std::move(user));
    }
    return users.size();
}

std::string CHotSyncUserDirectory::GetUserDataFolder() {
    const std::string root = m_library.RootFolder();
    CHotSyncUser stored;
    const std::string userFolder =
        m_currentUser.GetCurrentUser(stored) ? m_library.UserFolder(stored.m_dwUserId) : "";
    return UserDataFolderIn(root + userFolder);
}
