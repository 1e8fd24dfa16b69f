#pragma once

#include <cstdint>
#include <optional>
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
// The user of exactly that name, or of that id; none when there is none (or the list cannot be
// read: RequireReadableUserList tells).
std::optional<SUserPlace> FindUser(const std::string& name);
std::optional<SUserPlace> FindUserById(std::uint32_t id);
// Adds a user, with the id when given, else the next above the largest in use, as the HotSync
// Manager hands them out. Throws CHotSyncFailure naming the user when it cannot.
SUserPlace AddUserOrFail(const std::string& name, std::optional<std::uint32_t> id);
