#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "conduit/engine/CSyncProperties.h"
#include "conduit/engine/ISyncManager.h"
#include "conduit/stages/SyncStageTable.h"

// One HotSync of the conduit: made by OpenConduit from a copy of the sync properties, run once
// and destroyed. Run registers with the Sync Manager, honours the do-nothing action, reads the
// conduit's options, starts the sync log, forces "handheld overwrites desktop" on a first or a
// slow HotSync, and runs the stages in order; the first failing stage stops the later ones.
class CSyncJob {
public:
    // The support dialogs' questions go to the process-wide message box service.
    CSyncJob(ISyncManager& manager, const CSyncProperties& properties,
             std::vector<SyncStageSpec> stages = DefaultSyncStages());

    // 0, the Sync Manager's register result, kConduitErrGeneric, or the failing stage's result.
    // Once registered, the completion entry goes to the HotSync log whatever happens.
    SyncResult Run();

    // Whether this is the first HotSync of the user data folder: true when it holds no
    // readable file catalog.
    bool CheckFirstSync() const;

private:
    // Runs the stages under the unfinished-HotSync marker (CUnfinishedSyncMarker): when the
    // last HotSync left it, the stages compare every record; it goes once every stage has run
    // and answered 0.
    SyncResult RunMarkedStages(bool askFirst);
    // everyStageRan is cleared when the user skipped a stage.
    SyncResult RunStages(bool askFirst, bool& everyStageRan);
    SyncResult RunStage(const SyncStageSpec& stage);
    // What stopped a stage or the job (a damaged store, named): a line of the sync log and an
    // error entry of the HotSync log.
    void ReportFailure(const std::string& text);
    void Finish(std::uint32_t handle);

    ISyncManager& m_manager;
    CSyncProperties m_properties;
    std::vector<SyncStageSpec> m_stages;
};
