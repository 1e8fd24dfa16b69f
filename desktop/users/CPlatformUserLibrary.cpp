#include "desktop/users/CPlatformUserLibrary.h"

#include "platform/hotsync/HotSyncUserData.h"

int CPlatformUserLibrary::UserCount() {
    return GetHotSyncUserCount();
}

std::uint32_t CPlatformUserLibrary::UserIdAt(int index) {
    std::uint32_t id = 0;
    GetHotSyncUserId(index, id);
    return id;
}

std::string CPlatformUserLibrary::UserName(std::uint32_t id) {
    std::string name;
    GetHotSyncUserName(id, name);
    return name;
}

std::string CPlatformUserLibrary::UserFolder(std::uint32_t id) {
    std::string folder;
    return GetHotSyncUserFolder(id, folder) >= 0 ? folder : std::string();
}

std::string CPlatformUserLibrary::RootFolder() {
    std::string folder;
    return GetHotSyncRootFolder(folder) >= 0 ? folder : std::string();
}
