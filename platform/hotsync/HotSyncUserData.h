#pragma once

#include <cstdint>
#include <string>

// The HotSync user library over the HotSync root folder (HotSyncRootFolder(), the users list
// of CHotSyncUserList). Results: 0 or more is success, a negative value a failure. The user
// data folder of the desktop program and the conduit is
//     root folder + user folder + "Orvane/"
// with nothing inserted: the root folder ends in '/', the user folder is a name below it.

inline constexpr int kUserDataNotFound = -502; // no user at that index or with that id
inline constexpr int kUserDataBadList = -503;  // the users list cannot be read or is malformed
inline constexpr int kUserDataRefused = -505;  // AddHotSyncUser: invalid or taken name or id

// Whether the users list can be read (a missing list holds no users): 0, or kUserDataBadList
// with `error`, when given, set to "FILE:LINE: what is wrong". The functions below answer a
// damaged list like a missing user, so a program tells the user about it through this first.
int CheckHotSyncUserList(std::string* error = nullptr);
// The number of users, 0 when there are none or the list cannot be read.
std::int16_t GetHotSyncUserCount();
// The id of the user at `index` (from 0), in the list's order.
int GetHotSyncUserId(int index, std::uint32_t& id);
int GetHotSyncUserName(std::uint32_t id, std::string& name);
// The user's folder: its name below the root folder, e.g. "John Smith" (no separators).
int GetHotSyncUserFolder(std::uint32_t id, std::string& folder);
// The HotSync root folder, ending in '/'.
int GetHotSyncRootFolder(std::string& folder);
// The full path of the user's folder, ending in '/': root folder + user folder + "/".
int GetHotSyncUserFolderPath(std::uint32_t id, std::string& path);
// The same for the first user with exactly this name.
int GetHotSyncUserFolderPathByName(const std::string& name, std::string& path);
// The id of the user with exactly this name.
int FindHotSyncUserByName(const std::string& name, std::uint32_t& id);

// For the HotSync Manager: adds a user (creating the root folder and the user's folder) and
// removes one from the list (the folder and its files stay). `error`, when given, receives the
// reason of a failure in words.
int AddHotSyncUser(const std::string& name, std::uint32_t id, std::string* error = nullptr);
int RemoveHotSyncUser(std::uint32_t id, std::string* error = nullptr);
