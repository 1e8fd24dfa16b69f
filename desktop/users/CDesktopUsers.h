#pragma once

#include "desktop/users/CCurrentUserSetting.h"
#include "desktop/users/CHotSyncUserDirectory.h"
#include "desktop/users/CUserSelection.h"

class IHotSyncUserLibrary;
class IUserChooser;

// The user rules of the desktop program wired together over one user library and one way of
// asking the user. The library and the chooser must outlive this object.
class CDesktopUsers {
public:
    CDesktopUsers(IHotSyncUserLibrary& library, IUserChooser& chooser)
        : m_directory(library, m_currentUser), m_selection(m_directory, m_currentUser, chooser) {}
    CDesktopUsers(const CDesktopUsers&) = delete;
    CDesktopUsers& operator=(const CDesktopUsers&) = delete;

    CCurrentUserSetting& CurrentUser() { return m_currentUser; }
    CHotSyncUserDirectory& Directory() { return m_directory; }
    CUserSelection& Selection() { return m_selection; }

private:
    CCurrentUserSetting m_currentUser;
    CHotSyncUserDirectory m_directory;
    CUserSelection m_selection;
};
