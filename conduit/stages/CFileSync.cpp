/*
 * Keeps the desktop's file catalog in step with the handheld's file records. Prepare opens the
 * catalog, which the later steps depend on, and sends the queued operations that the sync action
 * allows as remote requests. Entries whose request was answered then leave the catalog, and the
 * handheld's records supply those files during the sync itself. Installs that could not be done
 * wait in m_heldBack, out of reach of the sync, until they are put back before the catalog is
 * released. The record methods near the end serve the CSyncStage base.
 */
#include "conduit/stages/CFileSync.h"

#include <cstdio>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "catalog/CardKind.h"
#include "catalog/EntryFlags.h"
#include "conduit/engine/CSyncStageDefinitions.h"
#include "conduit/engine/HotSyncLogEntry.h"
#include "conduit/engine/SyncLog.h"
#include "handheld-interface/COrvaneRecord.h"
#include "hotsync/syncmgr/ConduitInterface.h"
#include "platform/messagebox/MessageText.h"

CFileSync::CFileSync(ISyncManager& manager, const CSyncProperties& properties)
    : CSyncStage(manager, properties), m_app(manager), m_cardInstaller(m_app) {}

// m_catalog is still set here when it was opened but WriteBack did not run; held-back installs
// then go back in before the release, so they are not lost with this object.
CFileSync::~CFileSync() {
    if (m_catalog != nullptr) {
        ReturnHeldBack();
        ReleaseFileCatalog();
    }
}

bool CFileSync::RequestWriteFailed() const {
    return m_app.WriteFailed();
}

SyncResult CFileSync::WriteBack() {
    ReturnHeldBack();
    const std::string path = m_catalog->FilePath();
    // Cleared so that the destructor does not release the catalog a second time; the path is
    // copied above while the catalog is still held.
    m_catalog = nullptr;
    return StoreWritten(ReleaseFileCatalog(), path);
}

namespace {

// What names a file on the handheld: its storage, with the database name in RAM or the card
// path on a card.
std::pair<std::uint16_t, std::string> FileKey(const CFileEntry& entry) {
    return {entry.m_wStorage, entry.m_wStorage == 0 ? entry.m_strName : entry.m_strPath};
}

} // namespace

CFileCatalog* CFileSync::OpenCatalog(bool create) {
    m_catalog = GetFileCatalog(Folder(), create);
    Database().SetName(OrvaneApp::kOrvaneDb);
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
    // Runs from the end because taking an entry out changes the indexes after it. The entry goes
    // back into a folder: left on the delete list, its file would be deleted on the handheld
    // whatever its flags say.
    for (std::size_t i = m_catalog->DeleteListCount(); i-- > 0;) {
        if (HasUnknownFlagBits(m_catalog->DeleteListAt(i)->m_dwFlags)) {
            std::unique_ptr<CFileEntry> entry = m_catalog->TakeFromDeleteList(i);
            disarm(*entry);
            m_catalog->InsertIntoFolder(std::move(entry));
        }
    }
}

SyncResult CFileSync::FastSync() {
    const SyncResult result = CSyncStage::FastSync();
    if (CompareAll()) {
        CompareEveryRecord();
    }
    return result;
}

// On false the vector may hold part of the records. Callers must then change nothing, since an
// entry missing from a partial list would look deleted on the handheld.
bool CFileSync::ReadHandheldFiles(std::vector<CFileEntry>& files) {
    const SyncResult read = ForEachHandheldRecord([&](CFileEntry& record) {
        files.push_back(record);
        return kSyncOk;
    });
    if (read != kSyncOk) {
        SyncLogLine("OrvaneDB: the records cannot be read to be compared");
        return false;
    }
    return true;
}

// Repairs entries whose record id no longer exists on the handheld by finding the same file under
// another id. Suppose the entry for "Notes" in storage 0 has id 12 and the handheld now lists that
// file as 40: 12 is not among the ids read, so the entry is an orphan, its key finds 40, and it
// takes 40 if no other entry has claimed it. Entries on the delete list take part because their
// requests name the file by id.
void CFileSync::RelinkEntries() {
    std::vector<CFileEntry> files;
    if (!ReadHandheldFiles(files)) {
        return;
    }
    std::map<std::pair<std::uint16_t, std::string>, std::uint32_t> idOfFile;
    std::unordered_set<std::uint32_t> unclaimed;
    for (const CFileEntry& file : files) {
        idOfFile.emplace(FileKey(file), file.m_dwDeviceId);
        unclaimed.insert(file.m_dwDeviceId);
    }
    std::vector<CFileEntry*> entries;
    for (CFileEntry* entry = m_catalog->GetFirst(); entry != nullptr;
         entry = m_catalog->GetNext()) {
        entries.push_back(entry);
    }
    for (std::size_t i = 0; i < m_catalog->DeleteListCount(); ++i) {
        entries.push_back(m_catalog->DeleteListAt(i));
    }
    std::vector<CFileEntry*> orphans;
    // All entries claim their own ids before any orphan is matched, so an orphan cannot take an id
    // that is in use. Entries with id 0 have no record id to repair and are left alone.
    for (CFileEntry* entry : entries) {
        if (unclaimed.erase(entry->m_dwDeviceId) == 0 && entry->m_dwDeviceId != 0) {
            orphans.push_back(entry);
        }
    }
    std::size_t relinked = 0;
    for (CFileEntry* entry : orphans) {
        const auto found = idOfFile.find(FileKey(*entry));
        if (found != idOfFile.end() && unclaimed.erase(found->second) == 1) {
            m_catalog->SetDeviceId(*entry, found->second);
            ++relinked;
        }
    }
    if (relinked > 0) {
        SyncLogLine("OrvaneDB: " + std::to_string(relinked) +
                    " entries found again under their file's record id");
    }
}

// Brings entries without queued work into line with the full list of records: those missing on the
// handheld go, as does a second entry with the same id, changed ones take the handheld's values,
// and unknown records are added.
void CFileSync::CompareEveryRecord() {
    std::vector<CFileEntry> files;
    if (!ReadHandheldFiles(files)) {
        return;
    }
    std::unordered_set<std::uint32_t> onHandheld;
    for (const CFileEntry& file : files) {
        onHandheld.insert(file.m_dwDeviceId);
    }
    std::unordered_map<std::uint32_t, CFileEntry*> entryOf;
    std::unordered_set<std::uint32_t> queued;
    std::vector<CFileEntry*> gone;
    for (CFileEntry* entry = m_catalog->GetFirst(); entry != nullptr;
         entry = m_catalog->GetNext()) {
        if (entry->m_dwFlags != 0) {
            queued.insert(entry->m_dwDeviceId); // a queued operation stands
            continue;
        }
        if (!onHandheld.contains(entry->m_dwDeviceId) ||
            !entryOf.emplace(entry->m_dwDeviceId, entry).second) {
            gone.push_back(entry);
        }
    }
    std::size_t changed = gone.size();
    for (CFileEntry* entry : gone) {
        m_catalog->RemoveFromFolder(entry); // destroyed with the handle it returns
    }
    for (const CFileEntry& file : files) {
        const auto found = entryOf.find(file.m_dwDeviceId);
        if (found == entryOf.end()) {
            // A record whose entry has queued work is not added, as that would put the same file
            // in the catalog twice.
            if (!queued.contains(file.m_dwDeviceId)) {
                m_catalog->AddEntryCopy(file);
                ++changed;
            }
        } else if (!(*found->second == file)) {
            TakeHandheldState(found->second, file);
            ++changed;
        }
    }
    if (changed > 0) {
        SyncLogLine("OrvaneDB: " + std::to_string(changed) +
                    " entries brought into agreement with the handheld");
    }
}

// The entry is taken out before it is overwritten because the record may name another folder;
// inserting it again files it by the new values.
void CFileSync::TakeHandheldState(CFileEntry* entry, const CFileEntry& record) {
    std::unique_ptr<CFileEntry> taken = m_catalog->RemoveFromFolder(entry);
    *taken = record;
    m_catalog->InsertIntoFolder(std::move(taken));
}

// The order matters when synchronizing: ids are repaired before deletions and moves, which name
// files by record id. When the handheld overwrites, queued deletions and moves are not sent, and
// installs to RAM are left to HandheldOverwrites, which keeps them queued.
void CFileSync::PreSyncProcess() {
    CSyncLogSection section("PreSyncProcess");
    switch (Action()) {
    case kSyncActionSynchronize:
    case kSyncActionSlowSync:
        PalmCall_FolderInit();
        PalmCall_FileScan();
        if (CompareAll()) {
            RelinkEntries();
        }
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
    m_app.Call(AppAction::kFileScan);
}

void CFileSync::PalmCall_FolderInit() {
    CSyncLogSection section("PalmCall_FolderInit");
    m_app.Call(AppAction::kFolderInit);
}

// Tells whether the request failed for want of a working connection. Any other result, a refusal
// included, counts as the handheld's answer.
bool CFileSync::NotTaken(SyncResult result) {
    return result == kSyncErrDevice || result == kSyncErrNotConnected;
}

// Overwrites the whole flag word, so the queued operation's bits go and DeleteFilesToSync finds
// the entry. An entry whose request was not taken keeps its flags and so stays queued.
void CFileSync::MarkSent(CFileEntry& entry, SyncResult result) {
    if (!NotTaken(result)) {
        entry.m_dwFlags = OV_ENTRY_SENT;
    }
}

SyncResult CFileSync::SendFileRequest(std::uint16_t actionCode, const CFileRequestBlock& request) {
    if (request.NameIsCut()) {
        SyncLogLine("Request " + std::to_string(actionCode) +
                    ": name cut to 255 bytes: " + request.m_strName);
    }
    return m_app.Call(actionCode, request.Build());
}

void CFileSync::PalmCall_DeleteFiles() {
    CSyncLogSection section("PalmCall_DeleteFiles");
    bool written = true;
    for (std::size_t i = 0; i < m_catalog->DeleteListCount(); ++i) {
        CFileRequestBlock request;
        request.m_dwDeviceId = m_catalog->DeleteListAt(i)->m_dwDeviceId;
        // The request stands left of && so that it is sent even after an earlier one failed. If
        // the second of three deletions is not taken, the third still goes out and all three stay
        // listed.
        written = !NotTaken(SendFileRequest(AppAction::kDeleteFiles, request)) && written;
    }
    // A deletion the handheld did not take stays queued; the others come again then, and the
    // handheld refuses them as done.
    if (written) {
        m_catalog->FreeDeleteList();
    }
}

// The kind of card 1 picks the method for every entry. Failed entries are collected first, because
// KeepQueued takes them out of the catalog while the walk by GetFirst and GetNext would still be
// running.
void CFileSync::PalmCall_InstallCardFiles() {
    CSyncLogSection section("PalmCall_InstallCardFiles");
    const bool hsFlash = DeskConfig().m_wCard1Kind == kCardKindHsFlash;
    std::vector<std::pair<CFileEntry*, std::string>> notInstalled;
    for (CFileEntry* entry = m_catalog->GetFirst(); entry != nullptr;
         entry = m_catalog->GetNext()) {
        if ((entry->m_dwFlags & OV_ENTRY_TO_CARD) == 0) {
            continue;
        }
        CCardInstaller::SOutcome outcome;
        if (hsFlash) {
            outcome = PalmCall_InstallCardFilesHSFlash(*entry);
        } else {
            CSyncLogSection vfs("PalmCall_InstallCardFilesVFS");
            outcome = m_cardInstaller.Install(*entry);
        }
        if (outcome.problem.empty()) {
            MarkSent(*entry, outcome.result);
        } else if (!NotTaken(outcome.result)) { // that one stays queued as it is
            notInstalled.emplace_back(entry, std::move(outcome.problem));
        }
    }
    for (auto& [entry, problem] : notInstalled) {
        KeepQueued(entry, "on card " + std::to_string(entry->m_wStorage) + ": " + problem);
    }
}

// Sends the entry's name and no file data. A failure returns the raw result, from which the caller
// tells a refusal from a lost connection.
CCardInstaller::SOutcome CFileSync::PalmCall_InstallCardFilesHSFlash(const CFileEntry& entry) {
    CSyncLogSection section("PalmCall_InstallCardFilesHSFlash");
    const SyncResult result =
        SendFileRequest(AppAction::kInstallCardFilesHsFlash,
                        {0, entry.m_wStorage, entry.m_dwFolderId, entry.m_strName});
    if (result == kSyncOk) {
        return {};
    }
    char code[16];
    std::snprintf(code, sizeof code, "0x%04X", result);
    return {result, std::string("the handheld refused it (") + code + ")"};
}

// Moves ownership of the entry into m_heldBack with its flags intact. Out of the catalog, it
// cannot be cleared by HandheldOverwrites or removed by CompareEveryRecord. Call it after a
// catalog walk, not during one.
void CFileSync::KeepQueued(CFileEntry* entry, const std::string& whereAndWhy) {
    const std::string& file = entry->m_strPath.empty() ? entry->m_strName : entry->m_strPath;
    LogHotSyncError(Manager(), file + " was not installed " + whereAndWhy +
                                   "; it stays queued for the next HotSync");
    m_heldBack.push_back(m_catalog->RemoveFromFolder(entry));
}

// May be called more than once: the list is emptied, so the call in WriteBack adds nothing after
// the one in HandheldOverwrites.
void CFileSync::ReturnHeldBack() {
    for (std::unique_ptr<CFileEntry>& entry : m_heldBack) {
        m_catalog->InsertIntoFolder(std::move(entry));
    }
    m_heldBack.clear();
}

void CFileSync::PalmCall_UpdateInstalledFiles() {
    CSyncLogSection section("PalmCall_UpdateInstalledFiles");
    std::vector<CFileEntry*> notInstalled;
    for (CFileEntry* entry = m_catalog->GetFirst(); entry != nullptr;
         entry = m_catalog->GetNext()) {
        if ((entry->m_dwFlags & (OV_ENTRY_TO_RAM | OV_ENTRY_CONVERTED)) == 0) {
            continue;
        }
        const std::string& name = entry->m_wStorage == 0 ? entry->m_strName : entry->m_strPath;
        const SyncResult result = SendFileRequest(
            AppAction::kUpdateInstalledFiles, {0, entry->m_wStorage, entry->m_dwFolderId, name});
        // The install queue could not give the handheld the file (the HotSync Manager said why):
        // the install waits for the next HotSync with its folder.
        if (result == kSyncErrNotFound) {
            notInstalled.push_back(entry);
        } else {
            MarkSent(*entry, result);
        }
    }
    for (CFileEntry* entry : notInstalled) {
        KeepQueued(entry, "from the install queue: the handheld does not hold it");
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
        // The file is named by its record id alone, and the name field stays empty.
        MarkSent(*entry, SendFileRequest(
                             AppAction::kMoveFiles,
                             {entry->m_dwDeviceId, entry->m_wStorage, entry->m_dwFolderId, {}}));
    }
}

// Drops entries whose request was answered, so that the handheld's own record supplies the file's
// state afterwards. They are collected first, since removal would change the catalog under the
// walk.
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

// While m_bAppending is set, copies are added without sorting, and FinishAppending has to follow.
SyncResult CFileSync::AddFromHandheld(CFileEntry& scratch) {
    if (m_bAppending) {
        m_catalog->AppendEntryCopy(scratch);
    } else {
        m_catalog->AddEntryCopy(scratch);
    }
    return kSyncOk;
}

// A change for an unknown id becomes an add, which covers a file whose entry DeleteFilesToSync
// removed. Both differences are looked for before Update brings in the new values, and NoteRenamed
// follows it so that it sees the new name. Clearing the flags drops anything still queued for the
// entry.
SyncResult CFileSync::ChangeFromHandheld(CFileEntry& scratch) {
    CFileEntry* entry = m_catalog->FindByDeviceId(scratch.m_dwDeviceId);
    if (entry == nullptr) {
        return AddFromHandheld(scratch);
    }
    if (entry->m_dwFolderId != scratch.m_dwFolderId) {
        m_catalog->Refile(scratch.m_dwFolderId, entry); // saved with the rest at WriteBack
    }
    const bool renamed = entry->m_strName != scratch.m_strName;
    m_catalog->Update(*entry, scratch);
    entry->m_dwFlags = 0;
    if (renamed) {
        m_catalog->NoteRenamed(*entry);
    }
    return kSyncOk;
}

SyncResult CFileSync::DeleteFromHandheld(CFileEntry& scratch) {
    m_catalog->RemoveByDeviceId(scratch.m_dwDeviceId);
    return kSyncOk;
}

// Starts from a fresh entry so that nothing of the last record lingers; the flags keep their
// default because a record carries none. False means the bytes could not be decoded, and scratch
// is then an empty entry. The id comes from the block, not from the record's data.
bool CFileSync::Unpack(const SyncRecordBlock& record, CFileEntry& scratch) {
    scratch = CFileEntry();
    const std::optional<COrvaneRecord> file = Decode<COrvaneRecord>(record);
    if (!file) {
        return false;
    }
    scratch.m_dwDeviceId = record.recordId;
    scratch.m_wStorage = file->m_wStorage;
    scratch.m_dwEntryId = file->m_dwEntryId;
    scratch.m_dwFolderId = file->m_dwFolderId;
    scratch.m_dwDate = file->m_dwDate;
    scratch.m_dwSize = file->m_dwSize;
    scratch.m_dwCreator = file->m_dwCreator;
    scratch.m_dwType = file->m_dwType;
    scratch.m_wAttributes = file->m_wAttributes;
    scratch.m_dwAux = file->m_dwAux;
    scratch.m_wAux = file->m_wAux;
    scratch.m_strName = file->m_strName;
    scratch.m_strPath = DesktopBytes(file->m_strPath, record);
    return true;
}

SyncResult CFileSync::Pack(CFileEntry& entry, SyncRecordBlock& record) {
    record.recordId = entry.m_dwDeviceId;
    COrvaneRecord file;
    file.m_wStorage = entry.m_wStorage;
    file.m_dwEntryId = entry.m_dwEntryId;
    file.m_dwFolderId = entry.m_dwFolderId;
    file.m_dwDate = entry.m_dwDate;
    file.m_dwSize = entry.m_dwSize;
    file.m_dwCreator = entry.m_dwCreator;
    file.m_dwType = entry.m_dwType;
    file.m_wAttributes = entry.m_wAttributes;
    file.m_dwAux = entry.m_dwAux;
    file.m_wAux = entry.m_wAux;
    file.m_strName = entry.m_strName;
    file.m_strPath = entry.m_strPath;
    return PutRecord(file.Pack(), COrvaneRecord::kPathOffset, file.NameIsCut(), record,
                     entry.m_strName);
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
    m_catalog->SetDeviceId(entry, recordId);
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

// Rebuilds the catalog from the handheld's records but keeps queued installs. RAM installs are
// taken out before ClearAll, which would destroy them, and go back after it together with the
// held-back ones. DropInstalledTwins comes last because it compares them with the records just
// read.
SyncResult CFileSync::HandheldOverwrites() {
    std::vector<std::unique_ptr<CFileEntry>> ramInstalls = TakeRamInstalls();
    m_catalog->ClearAll();
    const bool keep = !m_heldBack.empty() || !ramInstalls.empty();
    ReturnHeldBack();
    std::vector<CFileEntry*> pending;
    for (std::unique_ptr<CFileEntry>& entry : ramInstalls) {
        pending.push_back(m_catalog->InsertIntoFolder(std::move(entry)));
    }
    if (keep) {
        // Saved with them, so that a HotSync killed from here on still has them queued.
        m_catalog->Save();
    }
    // Appending all and sorting once gives what inserting each gives.
    m_bAppending = true;
    const SyncResult result = ReadAllFromHandheld();
    m_bAppending = false;
    m_catalog->FinishAppending();
    DropInstalledTwins(pending);
    return result;
}

std::vector<std::unique_ptr<CFileEntry>> CFileSync::TakeRamInstalls() {
    std::vector<CFileEntry*> found;
    for (CFileEntry* entry = m_catalog->GetFirst(); entry != nullptr;
         entry = m_catalog->GetNext()) {
        if ((entry->m_dwFlags & (OV_ENTRY_TO_RAM | OV_ENTRY_CONVERTED)) != 0) {
            found.push_back(entry);
        }
    }
    std::vector<std::unique_ptr<CFileEntry>> taken;
    for (CFileEntry* entry : found) {
        taken.push_back(m_catalog->RemoveFromFolder(entry));
    }
    return taken;
}

// Removes a pending install when the handheld already holds the file. A pending "Notes" in storage
// 0 with id 0 goes when a record with id 57 has the same storage and name. Entries with id 0 are
// left out of the set, or such an install would match itself.
void CFileSync::DropInstalledTwins(const std::vector<CFileEntry*>& pending) {
    if (pending.empty()) {
        return;
    }
    std::set<std::pair<std::uint16_t, std::string>> onHandheld;
    for (CFileEntry* entry = m_catalog->GetFirst(); entry != nullptr;
         entry = m_catalog->GetNext()) {
        if (entry->m_dwDeviceId != 0) {
            onHandheld.insert(FileKey(*entry));
        }
    }
    for (CFileEntry* entry : pending) {
        if (onHandheld.contains(FileKey(*entry))) {
            m_catalog->RemoveFromFolder(entry); // the handheld's record stands for it
        }
    }
}

// Generates the base's members for this entry type here, from the bodies in
// CSyncStageDefinitions.h.
template class CSyncStage<CFileEntry>;
