#pragma once

#include <cstdint>

// The sync action of a HotSync, in the HotSync Manager's values.
enum SyncAction : std::int32_t {
    kSyncActionSynchronize = 0,
    kSyncActionSlowSync = 1,
    kSyncActionHandheldOverwrites = 2,
    kSyncActionDesktopOverwrites = 3,
    kSyncActionDoNothing = 6,
};
