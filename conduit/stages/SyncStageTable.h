#pragma once

#include <memory>
#include <vector>

#include "conduit/engine/CSyncProperties.h"
#include "conduit/engine/ISyncManager.h"
#include "conduit/engine/ISyncStage.h"

// One stage of a HotSync as the sync job runs it: the question the support dialogs ask before
// it, the sync-log line written when it fails, and how it is made.
struct SyncStageSpec {
    const char* question;
    const char* failureLine;
    std::unique_ptr<ISyncStage> (*create)(ISyncManager& manager, const CSyncProperties& properties);
};

// The stages of every HotSync, in the order they run: files, folders, preferences, icons.
std::vector<SyncStageSpec> DefaultSyncStages();
