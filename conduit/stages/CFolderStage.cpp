/*
 * Runs both steps on temporaries, so the CFolderSync object is destroyed before COrphanedFileSync
 * is made; a failed folder sync returns its result and skips the check.
 */
#include "conduit/stages/CFolderStage.h"

#include "conduit/stages/CFolderSync.h"
#include "conduit/stages/COrphanedFileSync.h"

CFolderStage::CFolderStage(ISyncManager& manager, const CSyncProperties& properties)
    : m_manager(manager), m_properties(properties) {}

SyncResult CFolderStage::Run() {
    const SyncResult folders = CFolderSync(m_manager, m_properties).Run();
    if (folders != kSyncOk) {
        return folders;
    }
    return COrphanedFileSync(m_manager, m_properties).Run();
}
