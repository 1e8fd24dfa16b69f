#pragma once

#include <cstdint>

#include "hotsync/syncmgr/SyncManager.h"

// One stage of a HotSync as the sync job runs it: made, run once, destroyed. By the time it is
// destroyed it has written back the desktop data it worked on.
class ISyncStage {
public:
    virtual ~ISyncStage() = default;
    // The stage's result: 0, a Sync Manager result, or the stage's own failure.
    virtual SyncResult Run() = 0;
};
