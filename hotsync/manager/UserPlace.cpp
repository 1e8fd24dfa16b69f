#include "hotsync/manager/UserPlace.h"

#include "hotsync/manager/CHotSyncFailure.h"
#include "platform/hotsync/HotSyncUserData.h"

void RequireReadableUserList() {
    std::string error;
    if (CheckHotSyncUserList(&error) != 0) {
        throw CHotSyncFailure("the HotSync users list cannot be read: " + error);
    }
}

SUserPlace FindUserOrFail(const std::string& name) {
    RequireReadableUserList();
    SUserPlace place;
    place.name = name;
    if (FindHotSyncUserByName(name, place.id) < 0) {
        throw CHotSyncFailure("no HotSync user \"" + name + "\" (see hotsync user list)");
    }
    if (GetHotSyncUserFolderPath(place.id, place.folderPath) < 0) {
        throw CHotSyncFailure("the folder of HotSync user \"" + name + "\" is unknown");
    }
    return place;
}
