#include "conduit/stages/CPrefSync.h"

#include "conduit/engine/CSyncStageDefinitions.h"

CPrefSync::CPrefSync(ISyncManager& manager, const CSyncProperties& properties)
    : CHandheldToDesktopStage(manager, properties) {}

SyncResult CPrefSync::Prepare() {
    Database().SetName("PrefsDB");
    return kSyncOk;
}

SyncResult CPrefSync::AddFromHandheld(COVDeskConfig& scratch) {
    if (scratch.m_strDeviceTag != kSignature) {
        return kSyncOk;
    }
    return StoreWritten(scratch.Save(), scratch.FilePath());
}

bool CPrefSync::Unpack(const SyncRecordBlock& record, COVDeskConfig& scratch) {
    CRecordReader in(record);
    std::string tag = in.ReadPaddedText(2);
    COVDeskConfigFields figures = scratch;
    figures.m_dwRamTotal = in.ReadLong();
    figures.m_dwRamFree = in.ReadLong();
    figures.m_dwCard1Total = in.ReadLong();
    figures.m_dwCard1Free = in.ReadLong();
    figures.m_dwCard2Total = in.ReadLong();
    figures.m_dwCard2Free = in.ReadLong();
    figures.m_wCard1Kind = in.ReadWord();
    figures.m_wCard2Kind = in.ReadWord();
    in.ReadBytes(figures.m_abDeviceBlock1);
    in.ReadBytes(figures.m_abDeviceBlock2);
    if (!RecordFits(in, record)) {
        return false;
    }
    static_cast<COVDeskConfigFields&>(scratch) = figures;
    scratch.m_strDeviceTag = std::move(tag);
    return true;
}

std::unique_ptr<COVDeskConfig> CPrefSync::NewScratch() {
    return std::make_unique<COVDeskConfig>(Folder());
}

template class CSyncStage<COVDeskConfig>;
