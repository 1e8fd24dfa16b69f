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

// The user of exactly that name; throws CHotSyncFailure naming it when there is none.
SUserPlace FindUserOrFail(const std::string& name);
