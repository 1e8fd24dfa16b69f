#include "conduit/stages/CPrefSync.h"

#include "conduit/engine/CSyncStageDefinitions.h"
#include "handheld-interface/CPrefsRecord.h"
#include "handheld-interface/OrvaneApp.h"

namespace {

// The signature of a record that counts, as the scratch keeps it.
const std::string kSigned(CPrefsRecord::kSignature.begin(), CPrefsRecord::kSignature.end());

} // namespace

CPrefSync::CPrefSync(ISyncManager& manager, const CSyncProperties& properties)
    : CHandheldToDesktopStage(manager, properties) {}

SyncResult CPrefSync::Prepare() {
    Database().SetName(OrvaneApp::kPrefsDb);
    return kSyncOk;
}

SyncResult CPrefSync::AddFromHandheld(COVDeskConfig& scratch) {
    if (scratch.m_strDeviceTag != kSigned) {
        return kSyncOk;
    }
    return StoreWritten(scratch.Save(), scratch.FilePath());
}

bool CPrefSync::Unpack(const SyncRecordBlock& record, COVDeskConfig& scratch) {
    const std::optional<CPrefsRecord> prefs = Decode<CPrefsRecord>(record);
    if (!prefs) {
        return false;
    }
    scratch.m_dwRamTotal = prefs->m_dwRamTotalKb;
    scratch.m_dwRamFree = prefs->m_dwRamFreeKb;
    scratch.m_dwCard1Total = prefs->m_dwCard1TotalKb;
    scratch.m_dwCard1Free = prefs->m_dwCard1FreeKb;
    scratch.m_dwCard2Total = prefs->m_dwCard2TotalKb;
    scratch.m_dwCard2Free = prefs->m_dwCard2FreeKb;
    scratch.m_wCard1Kind = prefs->m_wCard1Kind;
    scratch.m_wCard2Kind = prefs->m_wCard2Kind;
    scratch.m_abDeviceBlock1 = prefs->m_block1;
    scratch.m_abDeviceBlock2 = prefs->m_block2;
    scratch.m_strDeviceTag = prefs->IsSigned() ? kSigned : std::string();
    return true;
}

std::unique_ptr<COVDeskConfig> CPrefSync::NewScratch() {
    return std::make_unique<COVDeskConfig>(Folder());
}

template class CSyncStage<COVDeskConfig>;
