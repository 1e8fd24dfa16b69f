#pragma once

#include <cstdint>

#include "hotsync/syncmgr/ConduitInterface.h"
#include "hotsync/syncmgr/SyncManager.h"

// Results of the conduit: 0 success, Sync Manager results passed through unchanged, and the
// HotSync Manager's conduit error values for the exports (ConduitInterface.h).
inline constexpr std::int32_t kConduitOk = 0;
inline constexpr std::int32_t kConduitErrGeneric = 0x4001;
inline constexpr std::int32_t kConduitErrNotFound = 0x4003;

// Activity code of the conduit's completion entry in the HotSync log.
inline constexpr int kConduitLogActivity = kLogActivityConduitFinished;
