#include "conduit/stages/CFileSync.h"

#include <cstdio>
#include <vector>

#include "catalog/CardKind.h"
#include "catalog/EntryFlags.h"
#include "conduit/engine/SyncLog.h"
#include "conduit/settings/SyncAction.h"
#include "platform/messagebox/MessageText.h"

CFileSync::CFileSync(ISyncManager& manager, const CSyncProperties& properties)
    : CSyncStage(manager, properties), m_app(manager), m_cardInstaller(m_app) {}

CFileSync::~CFileSync() {
    if (m_catalog != nullptr) {
        ReleaseFileCatalog();
    }
}

CFileCatalog* CFileSync::OpenCatalog(bool create) {
    m_catalog = GetFileCatalog(Folder(), create);
    Database().SetName("OrvaneDB");
    return m_catalog;
}

SyncResult CFileSync::Prepare() {
    OpenCatalog(true);
    SetHandheldFirst(Config().m_dwFilePalmWins != 0);
    DisarmDamagedEntries();
    PreSyncProcess();
    return kSyncOk;
}

void CFileSync::DisarmDamagedEntries() {
    const auto disarm = [](CFileEntry& entry) {
        char flags[16];
        std::snprintf(flags, sizeof flags, "0x%08X", entry.m_dwFlags);
        // The record is damaged, its name may be too.
        SyncLogLine("files.dat: the entry \"" + QuotedExcerpt(entry.m_strName) + "\" (record id " +
                    std::to_string(entry.m_dwDeviceId) + ") has flags " + flags +
                    " that no version writes; nothing queued for it is carried out");
        entry.m_dwFlags = 0;
    };
    for (CFileEntry* entry = m_catalog->GetFirst(); entry != nullptr;
         entry = m_catalog->GetNext()) {
        if (HasUnknownFlagBits(entry->m_dwFlags)) {
            disarm(*entry);
        }
    }
    for (std::size_t i = m_catalog->DeleteListCount(); i-- > 0;) {
        if (HasUnknownFlagBits(m_catalog->DeleteListAt(i)->m_dwFlags)) {
            std::unique_ptr<CFileEntry> entry = m_catalog->TakeFromDeleteList(i);
            disarm(*entry);
            m_catalog->InsertIntoFolder(std::move(entry));
        }
    }
}

void CFileSync::PreSyncProcess() {
    CSyncLogSection section("PreSyncProcess");
    switch (Action()) {
    case kSyncActionSynchronize:
    case kSyncActionSlowSync:
        PalmCall_FolderInit();
        PalmCall_FileScan();
        PalmCall_DeleteFiles();
        PalmCall_InstallCardFiles();
        PalmCall_UpdateInstalledFiles();
        PalmCall_MoveFiles();
        break;
    case kSyncActionHandheldOverwrites:
        PalmCall_FolderInit();
        PalmCall_InstallCardFiles();
        PalmCall_FileScan();
        break;
    default:
        break;
    }
    DeleteFilesToSync();
}

void CFileSync::PalmCall_FileScan() {
    CSyncLogSection section("PalmCall_FileScan");
    m_app.Call(CRemoteCaller::kFileScan);
}

void CFileSync::PalmCall_FolderInit() {
    CSyncLogSection section("PalmCall_FolderInit");
    m_app.Call(CRemoteCaller::kFolderInit);
}

void CFileSync::SendFileRequest(std::uint16_t actionCode, const FileRequest& request) {
    bool nameCut = false;
    const FileRequestBlock block = MakeFileRequestBlock(request, nameCut);
    if (nameCut) {
        SyncLogLine("Request " + std::to_string(actionCode) +
                    ": name cut to 255 bytes: " + request.name);
    }
    m_app.Call(actionCode, block);
}

void CFileSync::PalmCall_DeleteFiles() {
    CSyncLogSection section("PalmCall_DeleteFiles");
    for (std::size_t i = 0; i < m_catalog->DeleteListCount(); ++i) {
        FileRequest request;
        request.deviceId = m_catalog->DeleteListAt(i)->m_dwDeviceId;
        SendFileRequest(CRemoteCaller::kDeleteFiles, request);
    }
    m_catalog->FreeDeleteList();
}

void CFileSync::PalmCall_InstallCardFiles() {
    CSyncLogSection section("PalmCall_InstallCardFiles");
    const bool hsFlash = DeskConfig().m_wCard1Kind == kCardKindHsFlash;
    for (CFileEntry* entry = m_catalog->GetFirst(); entry != nullptr;
         entry = m_catalog->GetNext()) {
        if ((entry->m_dwFlags & OV_ENTRY_TO_CARD) == 0) {
            continue;
        }
        if (hsFlash) {
            PalmCall_InstallCardFilesHSFlash(*entry);
        } else {
            CSyncLogSection vfs("PalmCall_InstallCardFilesVFS");
            m_cardInstaller.Install(*entry);
        }
        entry->m_dwFlags = OV_ENTRY_SENT;
    }
}

void CFileSync::PalmCall_InstallCardFilesHSFlash(const CFileEntry& entry) {
    CSyncLogSection section("PalmCall_InstallCardFilesHSFlash");
    SendFileRequest(CRemoteCaller::kInstallCardFilesHsFlash,
                    {0, entry.m_wStorage, entry.m_dwFolderId, entry.m_strName});
}

void CFileSync::PalmCall_UpdateInstalledFiles() {
    CSyncLogSection section("PalmCall_UpdateInstalledFiles");
    for (CFileEntry* entry = m_catalog->GetFirst(); entry != nullptr;
         entry = m_catalog->GetNext()) {
        if ((entry->m_dwFlags & (OV_ENTRY_TO_RAM | OV_ENTRY_CONVERTED)) == 0) {
            continue;
        }
        const std::string& name = entry->m_wStorage == 0 ? entry->m_strName : entry->m_strPath;
        SendFileRequest(CRemoteCaller::kUpdateInstalledFiles,
                        {0, entry->m_wStorage, entry->m_dwFolderId, name});
        entry->m_dwFlags = OV_ENTRY_SENT;
    }
}

void CFileSync::PalmCall_MoveFiles() {
    CSyncLogSection section("PalmCall_MoveFiles");
    constexpr std::uint32_t kMoves =
        OV_ENTRY_MOVE_TO_RAM | OV_ENTRY_MOVE_TO_CARD | OV_ENTRY_MOVE_REQUEST;
    for (CFileEntry* entry = m_catalog->GetFirst(); entry != nullptr;
         entry = m_catalog->GetNext()) {
        if ((entry->m_dwFlags & kMoves) == 0) {
            continue;
        }
        SendFileRequest(CRemoteCaller::kMoveFiles,
                        {entry->m_dwDeviceId, entry->m_wStorage, entry->m_dwFolderId, {}});
        entry->m_dwFlags = OV_ENTRY_SENT;
    }
}

void CFileSync::DeleteFilesToSync() {
    CSyncLogSection section("DeleteFilesToSync");
    std::vector<CFileEntry*> sent;
    for (CFileEntry* entry = m_catalog->GetFirst(); entry != nullptr;
         entry = m_catalog->GetNext()) {
        if ((entry->m_dwFlags & OV_ENTRY_SENT) != 0) {
            sent.push_back(entry);
        }
    }
    for (CFileEntry* entry : sent) {
        m_catalog->RemoveFromFolder(entry); // destroyed with the handle it returns
    }
}

SyncResult CFileSync::AddFromHandheld(CFileEntry& scratch) {
    m_catalog->AddEntryCopy(scratch);
    return kSyncOk;
}

SyncResult CFileSync::ChangeFromHandheld(CFileEntry& scratch) {
    CFileEntry* entry = m_catalog->FindByDeviceId(scratch.m_dwDeviceId);
    if (entry == nullptr) {
        return AddFromHandheld(scratch);
    }
    if (entry->m_dwFolderId != scratch.m_dwFolderId) {
        m_catalog->MoveToFolder(scratch.m_dwFolderId, entry);
    }
    entry->CopyFrom(scratch);
    entry->m_dwFlags = 0;
    return kSyncOk;
}

SyncResult CFileSync::DeleteFromHandheld(CFileEntry& scratch) {
    m_catalog->RemoveByDeviceId(scratch.m_dwDeviceId);
    return kSyncOk;
}

bool CFileSync::Unpack(const SyncRecordBlock& record, CFileEntry& scratch) {
    scratch = CFileEntry();
    scratch.m_dwDeviceId = record.recordId;
    CRecordReader in(record);
    scratch.m_wStorage = in.ReadWord();
    scratch.m_dwEntryId = in.ReadLong();
    scratch.m_dwFolderId = in.ReadLong();
    scratch.m_dwDate = in.ReadLong();
    scratch.m_dwSize = in.ReadLong();
    scratch.m_dwCreator = in.ReadLong();
    scratch.m_dwType = in.ReadLong();
    scratch.m_wAttributes = in.ReadWord();
    scratch.m_dwAux = in.ReadLong();
    scratch.m_wAux = in.ReadWord();
    scratch.m_strName = in.ReadPaddedText(kNameFieldSize);
    std::uint8_t reserved[kReservedSize];
    in.ReadBytes(reserved);
    scratch.m_strPath = in.ReadBytesText(); // card paths byte for byte
    if (!RecordFits(in, record)) {
        scratch = CFileEntry();
        return false;
    }
    return true;
}

SyncResult CFileSync::Pack(CFileEntry& entry, SyncRecordBlock& record) {
    record.recordId = entry.m_dwDeviceId;
    CRecordWriter out(record);
    out.WriteWord(entry.m_wStorage);
    out.WriteLong(entry.m_dwEntryId);
    out.WriteLong(entry.m_dwFolderId);
    out.WriteLong(entry.m_dwDate);
    out.WriteLong(entry.m_dwSize);
    out.WriteLong(entry.m_dwCreator);
    out.WriteLong(entry.m_dwType);
    out.WriteWord(entry.m_wAttributes);
    out.WriteLong(entry.m_dwAux);
    out.WriteWord(entry.m_wAux);
    out.WritePaddedText(entry.m_strName, kNameFieldSize);
    const std::uint8_t reserved[kReservedSize] = {};
    out.WriteBytes(reserved);
    out.WriteBytesText(entry.m_strPath);
    return PackResult(out, entry.m_strName);
}

std::unique_ptr<CFileEntry> CFileSync::NewScratch() {
    return std::make_unique<CFileEntry>();
}

CFileEntry* CFileSync::First() {
    return m_catalog->GetFirst();
}

CFileEntry* CFileSync::Next() {
    return m_catalog->GetNext();
}

SyncResult CFileSync::SetRecordId(CFileEntry& entry, std::uint32_t recordId) {
    entry.m_dwDeviceId = recordId;
    return kSyncOk;
}

std::uint32_t CFileSync::GetRecordId(const CFileEntry& entry) {
    return entry.m_dwDeviceId;
}

std::uint32_t& CFileSync::FlagWord(CFileEntry& entry) {
    return entry.m_dwFlags;
}

SyncResult CFileSync::SlowSync() {
    HandheldOverwrites();
    return kSyncOk;
}

SyncResult CFileSync::HandheldOverwrites() {
    m_catalog->ClearAll();
    return ReadAllFromHandheld();
}
