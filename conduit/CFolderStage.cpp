#include "conduit/CFolderStage.h"

#include "conduit/CFolderSync.h"
#include "conduit/COrphanedFileSync.h"

CFolderStage::CFolderStage(ISyncManager& manager, const CSyncProperties& properties)
    : m_manager(manager), m_properties(properties) {}

SyncResult CFolderStage::Run() {
    const SyncResult folders = CFolderSync(m_manager, m_properties).Run();
    if (folders != kSyncOk) {
        return folders;
    }
    return COrphanedFileSync(m_manager, m_properties).Run();
}
