/*
 * Pairs each stage's texts with a pointer to its MakeStage instantiation, so listing the stages
 * builds none of them.
 */
#include "conduit/stages/SyncStageTable.h"

#include "conduit/stages/CFileSync.h"
#include "conduit/stages/CFolderStage.h"
#include "conduit/stages/CIconSync.h"
#include "conduit/stages/CPrefSync.h"

namespace {

// TStage must derive from ISyncStage and have a constructor taking these two arguments, or its
// table row does not compile.
template <class TStage>
std::unique_ptr<ISyncStage> MakeStage(ISyncManager& manager, const CSyncProperties& properties) {
    return std::make_unique<TStage>(manager, properties);
}

} // namespace

std::vector<SyncStageSpec> DefaultSyncStages() {
    return {
        {"Run Stage 1?", "File Sync Failed", MakeStage<CFileSync>},
        {"Run Stage 2?", "Folder Sync Failed", MakeStage<CFolderStage>},
        {"Run Stage 3?", "Pref Sync Failed", MakeStage<CPrefSync>},
        {"Run Stage 4?", "Icon Sync Failed", MakeStage<CIconSync>},
    };
}
