#pragma once

#include <string>

#include "desktop/users/CHotSyncUser.h"

class CCurrentUserSetting;
class CHotSyncUserDirectory;
class IUserChooser;

// How the program settles on its HotSync user: the stored one, the only one, or one the user
// picks; and whether that user's catalog and folder tree can be opened. Questions and
// messages go through the user chooser and the message box service.
class CUserSelection {
public:
    CUserSelection(CHotSyncUserDirectory& directory, CCurrentUserSetting& currentUser,
                   IUserChooser& chooser)
        : m_directory(directory), m_currentUser(currentUser), m_chooser(chooser) {}

    // The only user without asking, else the user's pick; stored as current. False when no
    // user was taken or it could not be stored.
    bool ChooseInitialUser(CHotSyncUser& user);
    // The user's pick, stored as current; false on Cancel, with the user unchanged.
    bool ChangeUser(CHotSyncUser& user);
    // Settles on the current user and opens its catalog and folder tree (left open for the
    // views). When they cannot be opened the user is told and may pick another user, any
    // number of times. 0 when the data opened, -1 otherwise.
    int ValidateUser(CHotSyncUser& user);

    // Opens the catalog and the folder tree of the current user's data folder without creating
    // them. False, with neither left open, when one is missing; a damaged file's error goes to
    // `error`.
    bool OpenUserData(std::string& error);

private:
    CHotSyncUserDirectory& m_directory;
    CCurrentUserSetting& m_currentUser;
    IUserChooser& m_chooser;
};
