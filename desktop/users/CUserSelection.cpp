#include "desktop/users/CUserSelection.h"

#include <vector>

#include "catalog/Archive.h"
#include "catalog/CFileCatalog.h"
#include "catalog/CFolderTree.h"
#include "desktop/users/CCurrentUserSetting.h"
#include "desktop/users/CHotSyncUserDirectory.h"
#include "desktop/users/DesktopMessages.h"
#include "desktop/users/IUserChooser.h"
#include "platform/messagebox/CMessageBoxService.h"

bool CUserSelection::ChooseInitialUser(CHotSyncUser& user) {
    std::vector<CHotSyncUser> users;
    if (m_directory.EnumHotSyncUsers(users) != 1) {
        return ChangeUser(user);
    }
    user = users.front();
    return m_currentUser.SetCurrentUser(user);
}

bool CUserSelection::ChangeUser(CHotSyncUser& user) {
    std::vector<CHotSyncUser> users;
    m_directory.EnumHotSyncUsers(users);
    const std::optional<CHotSyncUser> chosen = m_chooser.ChooseUser(users);
    if (!chosen) {
        return false;
    }
    user = *chosen;
    return m_currentUser.SetCurrentUser(user);
}

int CUserSelection::ValidateUser(CHotSyncUser& user) {
    if (!m_currentUser.GetCurrentUser(user) && !ChooseInitialUser(user)) {
        return -1;
    }
    for (;;) {
        std::string error;
        if (OpenUserData(error)) {
            return 0;
        }
        ShowMessageBox(error.empty() ? MustRunHotSyncMessage(user.m_strName) : error);
        if (!AskYesNo(kMsgChooseAnotherUser) || !ChangeUser(user)) {
            return -1;
        }
    }
}

bool CUserSelection::OpenUserData(std::string& error) {
    const std::string folder = m_directory.GetUserDataFolder();
    try {
        if (GetFileCatalog(folder, false) != nullptr && GetFolderTree(folder, false) != nullptr) {
            return true;
        }
    } catch (const CArchiveException& damaged) {
        error = damaged.what();
    }
    // Whatever did open is closed, so that the next try opens the next user's folder afresh.
    ReleaseFileCatalog();
    ReleaseFolderTree();
    return false;
}
