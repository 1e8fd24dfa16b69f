#pragma once

#include <optional>
#include <vector>

#include "desktop/users/CHotSyncUser.h"

// The "Select a User" question: the widgets answer it with CSelectUserDlg, tests with a script.
class IUserChooser {
public:
    virtual ~IUserChooser() = default;
    // The user picked from `users` (in the library's order), or none on Cancel.
    virtual std::optional<CHotSyncUser> ChooseUser(const std::vector<CHotSyncUser>& users) = 0;
};
