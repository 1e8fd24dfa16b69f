#pragma once

#include "desktop/users/IHotSyncUserLibrary.h"

// The HotSync user library of the platform: the users list in the HotSync root folder.
class CPlatformUserLibrary : public IHotSyncUserLibrary {
public:
    int UserCount() override;
    std::uint32_t UserIdAt(int index) override;
    std::string UserName(std::uint32_t id) override;
    std::string UserFolder(std::uint32_t id) override;
    std::string RootFolder() override;
};
