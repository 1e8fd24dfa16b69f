#include "conduit/stages/CIconSync.h"

#include <limits>
#include <optional>
#include <system_error>

#include "conduit/engine/CSyncStageDefinitions.h"
#include "conduit/icons/CIconBitmapFile.h"
#include "conduit/stages/CSyncLogSink.h"
#include "handheld-interface/CIconRequestBlock.h"
#include "handheld-interface/OrvaneApp.h"
#include "palm/FourCharCode.h"
#include "palm/LineEnds.h"

CIconSync::CIconSync(ISyncManager& manager, const CSyncProperties& properties)
    : CHandheldToDesktopStage(manager, properties), m_iconList(GetIconList(Folder())),
      m_app(manager) {}

CIconSync::~CIconSync() {
    if (m_iconList != nullptr) {
        ReleaseIconList();
    }
}

SyncResult CIconSync::WriteBack() {
    const std::string path = m_iconList->FilePath();
    m_iconList = nullptr;
    try {
        m_iconFiles.Flush();
    } catch (const std::system_error& error) {
        ReleaseIconList();
        return StoreWritten(false, error.what());
    }
    return StoreWritten(ReleaseIconList(), path);
}

SyncResult CIconSync::Prepare() {
    Database().SetName(OrvaneApp::kIconTempDb);
    return kSyncOk;
}

SyncResult CIconSync::HandheldOverwrites() {
    DeleteTempDatabase();
    const std::vector<std::uint32_t> creators = CreatorsWithoutIcon();
    if (creators.empty()) {
        // Every application has its icon already: there is nothing to read, and a missing
        // temporary database is then no failure (under action 2 reading it would answer
        // "not found" and fail the HotSync).
        return kSyncOk;
    }
    RequestIcons(creators);
    const SyncResult result = ReadAllFromHandheld();
    DeleteTempDatabase();
    return result;
}

std::vector<std::uint32_t> CIconSync::CreatorsWithoutIcon() {
    std::vector<std::uint32_t> creators;
    SyncFoundDb found;
    std::uint8_t searchFlags = kSyncFindNewSearch;
    while (Manager().FindDbByTypeCreator(kSyncFindRam | kSyncFindRom, searchFlags, PalmCode("appl"),
                                         0, &found) == kSyncOk) {
        searchFlags = 0;
        if (!m_iconList->Contains(found.creator)) {
            creators.push_back(found.creator);
        }
    }
    return creators;
}

void CIconSync::RequestIcons(const std::vector<std::uint32_t>& creators) {
    for (const std::uint32_t creator : creators) {
        m_app.Call(AppAction::kExportIcons, CIconRequestBlock{{creator}}.Build());
    }
}

void CIconSync::DeleteTempDatabase() {
    Manager().DeleteDatabase(OrvaneApp::kIconTempDb, 0);
}

SyncResult CIconSync::AddFromHandheld(CIconTempRecord& scratch) {
    CSyncLogSink log;
    const std::int32_t converted = CIconBitmapFile::Write(Folder(), scratch, log, &m_iconFiles);
    // Recorded whatever the conversion gave, so that an icon that cannot be used is not asked
    // for at every HotSync.
    m_iconList->Add(scratch.m_dwCreator, scratch.m_strIconName);
    return converted == kIconRecordDone ? kSyncOk : kIconUnusable;
}

bool CIconSync::Unpack(const SyncRecordBlock& record, CIconTempRecord& scratch) {
    std::optional<CIconTempRecord> icon = Decode<CIconTempRecord>(record);
    if (!icon) {
        return false;
    }
    scratch = std::move(*icon);
    // The name is bounded by its record alone, not by the text scratch.
    bool cut = false;
    scratch.m_strIconName =
        FromHandheldLineEnds(scratch.m_strIconName, std::numeric_limits<std::size_t>::max(), cut);
    return true;
}

std::unique_ptr<CIconTempRecord> CIconSync::NewScratch() {
    return std::make_unique<CIconTempRecord>();
}

template class CSyncStage<CIconTempRecord>;
