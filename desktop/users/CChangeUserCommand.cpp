#include "desktop/users/CChangeUserCommand.h"

#include "desktop/users/CCurrentUserSetting.h"
#include "desktop/users/CUserSelection.h"
#include "desktop/users/DesktopMessages.h"
#include "platform/messagebox/CMessageBoxService.h"

CChangeUserCommand::EResult CChangeUserCommand::Run(CHotSyncUser& current) {
    const CHotSyncUser previous = current;
    if (!m_selection.ChangeUser(current)) {
        return EResult::Cancelled;
    }
    if (ShowUser(current)) {
        return EResult::Changed;
    }
    current = previous;
    m_currentUser.SetCurrentUser(previous);
    if (ShowUser(previous)) {
        return EResult::Restored;
    }
    // The previous user's record still drives the menus and status bar of the empty views.
    m_host.LoadUserState();
    return EResult::Failed;
}

bool CChangeUserCommand::ShowUser(const CHotSyncUser& user) {
    if (!m_host.ReloadViews()) {
        ShowMessageBox(MustRunHotSyncMessage(user.m_strName));
        return false;
    }
    m_host.LoadUserState();
    return true;
}
