#include "converters/common/ConverterUser.h"

#include "platform/hotsync/HotSyncUserData.h"
#include "platform/registry/CRegistryKey.h"

std::string CurrentHotSyncUserName() {
    CRegistryKey key;
    std::string name;
    if (key.Open("Software\\Orvane\\User") == ERegResult::Success &&
        key.ReadString("CurrentUser", name) == ERegResult::Success && !name.empty()) {
        return name;
    }
    std::uint32_t id = 0;
    if (GetHotSyncUserCount() == 1 && GetHotSyncUserId(0, id) >= 0 &&
        GetHotSyncUserName(id, name) >= 0) {
        return name;
    }
    return {};
}
