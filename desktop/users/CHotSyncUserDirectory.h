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
    // Root folder + the stored current user's folder + "/Orvane/", joined as they are: the
    // library's strings carry their own separators. A part the library cannot give, or the
    // user's folder when no user is stored, is left out.
    std::string GetUserDataFolder();

    // The user data folder's fixed last part; the conduit appends the same.
    static constexpr const char* kDataFolderName = "/Orvane/";

private:
    IHotSyncUserLibrary& m_library;
    CCurrentUserSetting& m_currentUser;
};
