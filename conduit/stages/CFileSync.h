#pragma once

#include <memory>
#include <vector>

#include "catalog/CFileCatalog.h"
#include "catalog/CFileEntry.h"
#include "conduit/engine/CRemoteCaller.h"
#include "conduit/engine/CSyncStage.h"
#include "conduit/stages/CCardInstaller.h"
#include "handheld-interface/CFileRequestBlock.h"

// The first sync stage: passes the operations the user queued on the desktop to the handheld
// application (deletions, card installs, filing of installed files, moves, then a rescan), and
// reconciles the handheld's catalog database OrvaneDB with the file catalog files.dat.
//
// A card install that does not reach the card (its PC file cannot be read, or the handheld
// refuses it: no card, no room) is not dropped: the HotSync log gets an error entry naming the
// file, so the HotSync completes with errors, and the entry stays queued for the next HotSync,
// where the user can see it and act.
//
// After a HotSync that did not finish (CompareAll), the handheld's marks may be gone while
// files.dat is old, so the marked records alone cannot bring the two into step. Once the
// handheld has rescanned, and before any queued request is sent, an entry whose record id
// OrvaneDB no longer holds is found again by its file (storage with name in RAM, or card path),
// so that its queued operation reaches the right file; once the usual passes have run, every
// OrvaneDB record is compared with its entry: entries without a record go, records without an entry
// come, and entries that differ take the record's state. Entries that still carry a queued
// operation are left as they are. The catalog is opened (created when absent) when the stage
// prepares and saved when it has run (when it goes, should the run end early); a failed save fails
// the stage.
//
// An OrvaneDB record (handheld-interface/COrvaneRecord.h) carries the entry's fields of the same
// names, its record id the entry's m_dwDeviceId. m_strPath is carried byte for byte: a card
// path names a file, so its line feeds are not line ends.
class CFileSync : public CSyncStage<CFileEntry> {
public:
    CFileSync(ISyncManager& manager, const CSyncProperties& properties);
    ~CFileSync() override;

protected:
    SyncResult Prepare() override;
    SyncResult AddFromHandheld(CFileEntry& scratch) override;
    SyncResult ChangeFromHandheld(CFileEntry& scratch) override;
    SyncResult DeleteFromHandheld(CFileEntry& scratch) override;
    bool Unpack(const SyncRecordBlock& record, CFileEntry& scratch) override;
    SyncResult Pack(CFileEntry& entry, SyncRecordBlock& record) override;
    std::unique_ptr<CFileEntry> NewScratch() override;
    CFileEntry* First() override;
    CFileEntry* Next() override;
    SyncResult SetRecordId(CFileEntry& entry, std::uint32_t recordId) override;
    std::uint32_t GetRecordId(const CFileEntry& entry) override;
    std::uint32_t& FlagWord(CFileEntry& entry) override;
    SyncResult FastSync() override;
    SyncResult SlowSync() override;
    SyncResult HandheldOverwrites() override;
    SyncResult WriteBack() override;
    bool RequestWriteFailed() const override;

    // Opens the catalog of the user data folder, which the stage releases (and saves) when it
    // goes. Without files.dat: an empty catalog when create is set, else none.
    CFileCatalog* OpenCatalog(bool create);

private:
    // Entries whose flags hold bits no version writes come from damaged records: each is
    // named in the sync log and keeps its place as a file with nothing queued (one in the
    // delete list goes back to its folder group), so none of what it seems to queue is
    // carried out.
    void DisarmDamagedEntries();
    void PreSyncProcess();
    void PalmCall_FileScan();
    void PalmCall_FolderInit();
    void PalmCall_DeleteFiles();
    void PalmCall_InstallCardFiles();
    CCardInstaller::SOutcome PalmCall_InstallCardFilesHSFlash(const CFileEntry& entry);
    // An install that did not reach the handheld: an error entry in the HotSync log names its
    // file, where it was bound ("on card 1: ...") and why, and the entry is held back, queued as
    // it is, for the next HotSync.
    void KeepQueued(CFileEntry* entry, const std::string& whereAndWhy);
    // The held-back entries go back into the catalog.
    void ReturnHeldBack();
    // The installs into RAM the catalog queues, out of it. The handheld's files overwrite the
    // catalog, but an install the queue could not make waits there still, so its entry must
    // stay pending.
    std::vector<std::unique_ptr<CFileEntry>> TakeRamInstalls();
    // Drops each pending install whose file the handheld now holds: its record took its place.
    void DropInstalledTwins(const std::vector<CFileEntry*>& pending);
    void PalmCall_UpdateInstalledFiles();
    void PalmCall_MoveFiles();
    void DeleteFilesToSync();
    // Every OrvaneDB record as an entry; false when the database could not be read.
    bool ReadHandheldFiles(std::vector<CFileEntry>& files);
    // Gives entries whose record id the handheld no longer holds the id of their file's record.
    void RelinkEntries();
    // Brings every entry without a queued operation into agreement with OrvaneDB.
    void CompareEveryRecord();
    // The entry takes the handheld record's state, in the record's folder.
    void TakeHandheldState(CFileEntry* entry, const CFileEntry& record);
    // Sends one 280-byte file request, logging a name that had to be cut; answers the call's
    // result.
    SyncResult SendFileRequest(std::uint16_t actionCode, const CFileRequestBlock& request);
    // Whether a request's result says the handheld did not take it: it could not be written
    // (kSyncErrDevice) or the connection broke off (kSyncErrNotConnected), so the request may
    // never have reached it.
    static bool NotTaken(SyncResult result);
    // The request for the entry went out: it is dropped at the end of PreSyncProcess, unless
    // the handheld did not take it, when it stays queued.
    static void MarkSent(CFileEntry& entry, SyncResult result);

    CFileCatalog* m_catalog = nullptr;
    bool m_bAppending = false; // HandheldOverwrites fills the emptied catalog in bulk
    CRemoteCaller m_app;
    CCardInstaller m_cardInstaller;
    // Card installs that did not reach the card in this HotSync, out of the catalog while the
    // passes run (the desktop pass would write OrvaneDB records for them as new files, and
    // handheld overwrites desktop would empty them away) and back in it before it is saved.
    std::vector<std::unique_ptr<CFileEntry>> m_heldBack;
};
