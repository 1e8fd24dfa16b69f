#pragma once

#include <memory>

#include "catalog/COVDeskConfig.h"
#include "conduit/engine/CHandheldToDesktopStage.h"

// The third sync stage: copies the handheld's memory figures and card kinds from the handheld
// application's database PrefsDB into the desktop settings record (ovdskc.dat), one way only,
// whatever the sync action; the desktop's card names and view settings are kept. Every record
// signed "DI" is saved in turn, so the last one decides; a save that fails ends the stage as
// failed.
//
// PrefsDB record, big-endian (70 bytes read):
//      0  2   signature "DI"
//      2  4   RAM total KB        6  4  RAM free KB
//     10  4   card 1 total KB    14  4  card 1 free KB
//     18  4   card 2 total KB    22  4  card 2 free KB
//     26  2   card 1 kind        28  2  card 2 kind
//     30  20  device block 1     50 20  device block 2
class CPrefSync : public CHandheldToDesktopStage<COVDeskConfig> {
public:
    static constexpr const char* kSignature = "DI";

    CPrefSync(ISyncManager& manager, const CSyncProperties& properties);

protected:
    SyncResult Prepare() override;
    SyncResult AddFromHandheld(COVDeskConfig& scratch) override;
    bool Unpack(const SyncRecordBlock& record, COVDeskConfig& scratch) override;
    std::unique_ptr<COVDeskConfig> NewScratch() override;
};
