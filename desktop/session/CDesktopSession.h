#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "desktop/session/CChangeJournal.h"
#include "desktop/session/CChangeTakeBack.h"
#include "desktop/storage/CPendingInstallQueue.h"
#include "desktop/storage/DeleteChoice.h"
#include "desktop/storage/SBatchResult.h"

class CBatchRecorder;
class CConverterRegistry;
class CFileCatalog;
class CFileEntry;
class CFileInstaller;
class CFolderTree;
class CListFilter;
class COVDeskConfig;
class CPcLinkMap;
class IInstallDialogs;

// One HotSync user's data as the desktop program and the orvane commands change it: the file
// catalog, the folder tree, the settings record and the PC link map of the user data folder,
// and the user's one queue of pending installs. Every change of the files goes through here, so
// the program and the commands wire the storage mover, the entry deleter and the installer the
// same way: the card kinds of one settings record, the one queue, the links following renamed
// pending installs, the free figures adjusted and saved.
//
// The catalog, the folder tree and the link map are the process-wide stores (GetFileCatalog,
// GetFolderTree, GetPcLinkMap): the session opens them for its folder and releases them when it
// ends. One session at a time; user-interface thread only.
//
// Every batch of queued changes (an install, a move, a deletion, the move of a folder's files)
// is kept in the user's journal (CChangeJournal, ovundo.dat) until the next HotSync, so that it
// can be taken back: Undo takes back the newest batch, Cancel the changes of the entries named,
// each to exactly what files.dat, the install queue, the links and the free figures were.
class CDesktopSession {
public:
    // What the end of the session does with the catalog and the folder tree.
    enum class EClose {
        // The desktop program: both are written back as they are released.
        WriteBack,
        // An orvane command: its batches saved what they changed; nothing more is written, so
        // a command that fails half-way leaves the files as its last completed batch wrote them.
        LeaveAsSaved,
    };

    // An empty user name means that no HotSync user is known: pending installs then stay out
    // of any install queue.
    CDesktopSession(std::string userDataFolder, std::string userName, EClose close);
    ~CDesktopSession();
    CDesktopSession(const CDesktopSession&) = delete;
    CDesktopSession& operator=(const CDesktopSession&) = delete;

    const std::string& DataFolder() const { return m_strDataFolder; }
    const std::string& UserName() const { return m_queue.UserName(); }

    // Open the folder's stores, or take the ones open; false when the file is missing. A
    // damaged file throws CArchiveException naming it, and nothing is opened that could write
    // over it.
    bool OpenCatalog();
    bool OpenFolders();
    // Reads ovdskc.dat (the values before any HotSync when there is none), in place of the
    // record read before; a damaged file throws CArchiveException and leaves the record read
    // before, or none.
    void OpenSettings();
    // Releases the catalog and the folder tree without writing them, so that they can be read
    // again from disk (a HotSync made outside the program); every change was saved when it was
    // made.
    void ReleaseStores();
    // The link map, loaded on the first call (a damaged pcmap.dat is moved aside, with a
    // message).
    CPcLinkMap& Links();

    // None while the store is not open.
    CFileCatalog* Catalog() const { return m_catalog; }
    CFolderTree* Folders() const { return m_folders; }
    COVDeskConfig* Settings() const { return m_settings.get(); }

    // The settings record's card kind and name of slot 1 or 2: kCardKindNone and "No Card"
    // for any other slot or without a record.
    std::uint16_t CardKind(int slot) const;
    std::string CardName(int slot) const;

    // The queue of the user's pending installs, routed by card 1's kind.
    CPendingInstallQueue& PendingInstalls() { return m_queue; }

    // Called after every change of the settings record's free figures, with whether the record
    // could be saved.
    void OnFreeSpaceChanged(std::function<void(bool saved)> listener) {
        m_onFreeSpaceChanged = std::move(listener);
    }

    // The storage moves and deletions of CStorageMover and CEntryDeleter on the open catalog
    // (nothing without one). Pending installs that took a new name keep their PC file links.
    SBatchResult MoveToRam(const std::vector<CFileEntry*>& entries);
    SBatchResult MoveToCard(const std::vector<CFileEntry*>& entries, std::uint16_t card);
    // The filter comes filled with the listed node's kind, storage selector and hidden flag;
    // its folder id is set to the folder.
    SBatchResult MoveFolderFiles(std::uint32_t folderId, std::uint16_t storage,
                                 CListFilter& filter);
    SBatchResult Delete(const std::vector<CFileEntry*>& entries, EDeleteChoice choice);

    // Runs install(installer) as one batch: the installer of a command or a drop, for the open
    // catalog, the settings record's cards, the queue and the link map; the registry may be
    // absent. Its result.
    int Install(IInstallDialogs& dialogs, CConverterRegistry* registry,
                const std::function<int(CFileInstaller&)>& install);

    // Deletes the folder and its sub-folders and files their entries under Unassigned, both
    // saved at once. The ids removed; none when the folder is not in the tree.
    std::vector<std::uint32_t> DeleteFolder(std::uint32_t folderId);
    // Files entries dragged from the list into the folder; files.dat is saved once.
    void FileEntries(std::uint32_t folderId, const std::vector<CFileEntry*>& entries);

    // Taking changes back. The entries' changes that can still be taken back, newest first.
    const std::vector<SPendingChain>& PendingChanges();
    // What Undo would take back ("Move To SD Card"); none when nothing can be taken back.
    std::optional<std::string> UndoLabel();
    // Whether the entry has a change that can be taken back.
    bool HasPendingChange(const CFileEntry* entry);
    // Takes back what the newest batch that can still be taken back did.
    STakeBackResult Undo();
    // Takes back every pending change of the entries, or of the chains (PendingChanges).
    STakeBackResult Cancel(const std::vector<CFileEntry*>& entries);
    STakeBackResult Cancel(const std::vector<SPendingChain>& chains);
    // Entry pointers taken before any of these changes must not be used afterwards.

private:
    // Runs batch(CStorageMover&) on the open catalog, kept in the journal under the label; the
    // links follow the renamed installs.
    template <typename Batch>
    SBatchResult RunMoves(const std::vector<CFileEntry*>& entries, std::uint16_t storage,
                          Batch&& batch);
    void AdjustFreeSpace(std::uint32_t bytes, bool toRam, int card);
    // Keeps what the recorder saw the batch do in the journal, which is saved (with files.dat
    // as the batch left it).
    void Keep(const CBatchRecorder& recorder, std::string label, bool toRam = false, int card = 0);
    // Saves the journal with files.dat as it is now; the chains are found anew when asked for.
    void SaveJournal();
    STakeBackResult TakeBack(const std::vector<SChangeRef>& changes);
    std::string PlaceName(std::uint16_t storage) const;

    std::string m_strDataFolder;
    EClose m_close;
    CPendingInstallQueue m_queue;
    CFileCatalog* m_catalog = nullptr;
    CFolderTree* m_folders = nullptr;
    std::unique_ptr<COVDeskConfig> m_settings;
    CPcLinkMap* m_links = nullptr;
    std::function<void(bool)> m_onFreeSpaceChanged;
    CChangeJournal m_journal;
    std::optional<std::vector<SPendingChain>> m_chains;     // found on the first question
    std::unordered_set<const CFileEntry*> m_pendingEntries; // the chains' entries
};
