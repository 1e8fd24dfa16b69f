#pragma once

#include <string>
#include <vector>

#include "desktop/users/CHotSyncUser.h"

class IHotSyncUserLibrary;
class CCurrentUserSetting;

// The PC's HotSync users and the current user's data folder, where every per-user file lives.
class CHotSyncUserDirectory {
public:
    CHotSyncUserDirectory(IHotSyncUserLibrary& library, CCurrentUserSetting& currentUser)
        : m_library(library), m_currentUser(currentUser) {}

    // Appends the users in the library's order; the array's size afterwards.
    std::size_t EnumHotSyncUsers(std::vector<CHotSyncUser>& users);
    // The stored current user's data folder, formed by UserDataFolderIn from root folder + the
    // user's folder as the conduit forms it. A part the library cannot give is left out, and so
    // is the user's folder when no user is stored.
    std::string GetUserDataFolder();

private:
    IHotSyncUserLibrary& m_library;
    CCurrentUserSetting& m_currentUser;
};
