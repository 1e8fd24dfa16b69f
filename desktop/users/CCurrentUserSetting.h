#pragma once

#include "desktop/users/CHotSyncUser.h"

// The current HotSync user, remembered in the registry under Software\Orvane\User as
// "CurrentUser" (string) and "CurrentUserID" (32-bit). The file installer and the user data
// folder read it from here rather than from the main window's copy.
class CCurrentUserSetting {
public:
    static constexpr const char* kKey = "Software\\Orvane\\User";

    // False, with the user unchanged, when no name is stored. A stored name without an id
    // leaves the user's id as it was.
    bool GetCurrentUser(CHotSyncUser& user) const;
    // Makes the key when needed and writes the name, then the id; true when both were written.
    bool SetCurrentUser(const CHotSyncUser& user);
};
