#pragma once

#include <memory>

#include "catalog/COVDeskConfig.h"
#include "conduit/engine/CHandheldToDesktopStage.h"

// The third sync stage: copies the handheld's memory figures and card kinds from the handheld
// application's database PrefsDB into the desktop settings record (ovdskc.dat), one way only,
// whatever the sync action; the desktop's card names and view settings are kept. Every record
// signed "DI" is saved in turn, so the last one decides; a save that fails ends the stage as
// failed. The PrefsDB record is handheld-interface/CPrefsRecord.h.
class CPrefSync : public CHandheldToDesktopStage<COVDeskConfig> {
public:
    CPrefSync(ISyncManager& manager, const CSyncProperties& properties);

protected:
    SyncResult Prepare() override;
    SyncResult AddFromHandheld(COVDeskConfig& scratch) override;
    bool Unpack(const SyncRecordBlock& record, COVDeskConfig& scratch) override;
    std::unique_ptr<COVDeskConfig> NewScratch() override;
};
