#pragma once

#include "conduit/engine/CSyncProperties.h"
#include "conduit/engine/ISyncManager.h"
#include "conduit/engine/ISyncStage.h"

// The second stage as the sync job runs it: the folder sync (CFolderSync), then, when that
// succeeded, the file catalog's check against the tree it settled (COrphanedFileSync). The
// folder tree is saved before the check reads it.
class CFolderStage : public ISyncStage {
public:
    CFolderStage(ISyncManager& manager, const CSyncProperties& properties);

    SyncResult Run() override;

private:
    ISyncManager& m_manager;
    CSyncProperties m_properties;
};
