#pragma once

#include "desktop/users/CHotSyncUser.h"

class CCurrentUserSetting;
class CUserSelection;

// What the main window does for a user switch.
class IUserSwitchHost {
public:
    virtual ~IUserSwitchHost() = default;
    // Reopens the file list's catalog and the tree's folders for the current user's data
    // folder. Both views are reloaded whatever the first gives; true when both succeeded.
    virtual bool ReloadViews() = 0;
    // Replaces the settings record (and with it menus, toolbar and status bar panes) by the
    // current user's one.
    virtual void LoadUserState() = 0;
};

// "Change User...": the user picks another HotSync user; when that user's data cannot be
// opened the user is told, and the previous user comes back in the registry and the window.
// If the previous user's data fails to open as well, it stops there with empty views rather
// than going round again.
class CChangeUserCommand {
public:
    CChangeUserCommand(CUserSelection& selection, CCurrentUserSetting& currentUser,
                       IUserSwitchHost& host)
        : m_selection(selection), m_currentUser(currentUser), m_host(host) {}

    enum class EResult { Cancelled, Changed, Restored, Failed };

    // `current` is the window's user; it names the user shown afterwards.
    EResult Run(CHotSyncUser& current);

private:
    // Reloads the views for `user` (stored as current already) and then the user's state; tells
    // the user when the views cannot be reloaded, and then leaves the state alone.
    bool ShowUser(const CHotSyncUser& user);

    CUserSelection& m_selection;
    CCurrentUserSetting& m_currentUser;
    IUserSwitchHost& m_host;
};
