#include "hotsync/manager/UserPlace.h"

#include "hotsync/manager/CHotSyncFailure.h"
#include "platform/hotsync/HotSyncUserData.h"

void RequireReadableUserList() {
    std::string error;
    if (CheckHotSyncUserList(&error) != 0) {
        throw CHotSyncFailure("the HotSync users list cannot be read: " + error);
    }
}

namespace {

SUserPlace PlaceOf(std::uint32_t id, const std::string& name) {
    SUserPlace place{id, name, {}};
    if (GetHotSyncUserFolderPath(id, place.folderPath) < 0) {
        throw CHotSyncFailure("the folder of HotSync user \"" + name + "\" is unknown");
    }
    return place;
}

// A new user's id: the next above the largest in use.
std::uint32_t NextUserId() {
    std::uint32_t largest = 0;
    for (int i = 0; i < GetHotSyncUserCount(); ++i) {
        std::uint32_t id = 0;
        if (GetHotSyncUserId(i, id) >= 0 && id > largest) {
            largest = id;
        }
    }
    return largest + 1;
}

} // namespace

std::optional<SUserPlace> FindUser(const std::string& name) {
    std::uint32_t id = 0;
    if (FindHotSyncUserByName(name, id) < 0) {
        return std::nullopt;
    }
    return PlaceOf(id, name);
}

std::optional<SUserPlace> FindUserById(std::uint32_t id) {
    std::string name;
    if (GetHotSyncUserName(id, name) < 0) {
        return std::nullopt;
    }
    return PlaceOf(id, name);
}

SUserPlace FindUserOrFail(const std::string& name) {
    RequireReadableUserList();
    std::optional<SUserPlace> place = FindUser(name);
    if (!place) {
        throw CHotSyncFailure("no HotSync user \"" + name + "\" (see hotsync user list)");
    }
    return *place;
}

SUserPlace AddUserOrFail(const std::string& name, std::optional<std::uint32_t> id) {
    RequireReadableUserList(); // before a new id is drawn from it
    std::string error;
    const std::uint32_t userId = id.value_or(NextUserId());
    if (AddHotSyncUser(name, userId, &error) < 0) {
        throw CHotSyncFailure("cannot add user \"" + name + "\": " + error);
    }
    return PlaceOf(userId, name);
}
