#pragma once

#include <cstdint>
#include <string>

// A HotSync user as the HotSync Manager works with it: name, id and the user's folder.
struct SUserPlace {
    std::uint32_t id = 0;
    std::string name;
    std::string folderPath; // ends in '/'
};

// The HotSync log in the user's folder.
inline constexpr const char kHotSyncLogFileName[] = "HotSync.log";

// Throws CHotSyncFailure naming the file and line when the users list cannot be read, so that
// a damaged list is not taken for one without the user.
void RequireReadableUserList();
// The user of exactly that name; throws CHotSyncFailure naming it when there is none, and as
// RequireReadableUserList when the list cannot be read.
SUserPlace FindUserOrFail(const std::string& name);
