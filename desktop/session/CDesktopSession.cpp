/*
 * Ties the catalog, folders, settings, links, install queue and journal into one desktop session.
 * Moves, deletions and installs run between a CBatchRecorder and Keep, which adds what changed to
 * the journal as one batch. PendingChanges works out the chains that can be taken back and caches
 * them until SaveJournal or ReleaseStores drops them; Undo and Cancel turn chains into change
 * references for TakeBack. Whatever writes files.dat must be followed by SaveJournal, since the
 * journal is stamped with that file's identity. OpenCatalog has to succeed first: without a
 * catalog an install runs unrecorded and the other catalog commands do nothing.
 */
#include "desktop/session/CDesktopSession.h"

#include <unordered_set>

#include "catalog/CFileCatalog.h"
#include "catalog/CFolderTree.h"
#include "catalog/COVDeskConfig.h"
#include "catalog/CardKind.h"
#include "catalog/FreeSpace.h"
#include "desktop/conversion/CPcLinkMap.h"
#include "desktop/install/CFileInstaller.h"
#include "desktop/session/CBatchRecorder.h"
#include "desktop/storage/CEntryDeleter.h"
#include "desktop/storage/CStorageMover.h"

// The journal takes its folder from m_strDataFolder, as the parameter has been moved from by then;
// that member must therefore be declared before m_journal.
CDesktopSession::CDesktopSession(std::string userDataFolder, std::string userName, EClose close)
    : m_strDataFolder(std::move(userDataFolder)), m_close(close), m_queue(std::move(userName)),
      m_journal(m_strDataFolder) {}

CDesktopSession::~CDesktopSession() {
    const bool writeBack = m_close == EClose::WriteBack;
    if (m_catalog != nullptr) {
        // The loaded mark is only ever lowered here: a catalog that was not loaded stays unmarked
        // even when the session closes with write-back.
        m_catalog->SetLoaded(m_catalog->IsLoaded() && writeBack);
        ReleaseFileCatalog();
        m_journal.Save(); // it belongs to files.dat as written back now
    }
    if (m_folders != nullptr) {
        m_folders->SetLoaded(m_folders->IsLoaded() && writeBack);
        ReleaseFolderTree();
    }
    if (m_links != nullptr) {
        ReleasePcLinkMap();
    }
}

bool CDesktopSession::OpenCatalog() {
    // Only the call that obtains the catalog loads the journal. A failed call leaves the pointer
    // null, so the next one tries again.
    if (m_catalog == nullptr) {
        m_catalog = GetFileCatalog(m_strDataFolder, false);
        if (m_catalog != nullptr) {
            m_journal.Load();
        }
    }
    return m_catalog != nullptr;
}

bool CDesktopSession::OpenFolders() {
    if (m_folders == nullptr) {
        m_folders = GetFolderTree(m_strDataFolder, false);
    }
    return m_folders != nullptr;
}

void CDesktopSession::ReleaseStores() {
    if (m_catalog != nullptr) {
        // Unmarked whatever the close mode is, unlike in the destructor. The pointer is then
        // cleared, so OpenCatalog fetches the catalog and reads the journal afresh.
        m_catalog->SetLoaded(false);
        ReleaseFileCatalog();
        m_catalog = nullptr;
    }
    if (m_folders != nullptr) {
        m_folders->SetLoaded(false);
        ReleaseFolderTree();
        m_folders = nullptr;
    }
    // The cached chains point to entries of the catalog just released.
    m_chains.reset();
}

void CDesktopSession::OpenSettings() {
    m_settings = std::make_unique<COVDeskConfig>(m_strDataFolder);
    m_queue.SetCard1Kind(m_settings->m_wCard1Kind);
}

CPcLinkMap& CDesktopSession::Links() {
    // Fetched on first use, so the destructor releases the map only if something asked for it.
    if (m_links == nullptr) {
        m_links = &GetPcLinkMap(m_strDataFolder);
    }
    return *m_links;
}

std::uint16_t CDesktopSession::CardKind(int slot) const {
    if (m_settings == nullptr || (slot != 1 && slot != 2)) {
        return kCardKindNone;
    }
    return slot == 1 ? m_settings->m_wCard1Kind : m_settings->m_wCard2Kind;
}

std::string CDesktopSession::CardName(int slot) const {
    if (m_settings == nullptr || (slot != 1 && slot != 2)) {
        return CardDisplayName(kCardKindNone);
    }
    return slot == 1 ? m_settings->m_strCard1Name : m_settings->m_strCard2Name;
}

template <typename Batch>
SBatchResult CDesktopSession::RunMoves(const std::vector<CFileEntry*>& entries,
                                       std::uint16_t storage, Batch&& batch) {
    if (m_catalog == nullptr) {
        return {};
    }
    // The mover reports moved bytes through this callback, so the settings' figures change while
    // the batch runs; the recorder has to be made before `batch` is called.
    CStorageMover mover(*m_catalog, m_queue, [this](std::uint32_t bytes, bool toRam, int card) {
        AdjustFreeSpace(bytes, toRam, card);
    });
    const CBatchRecorder recorder(*m_catalog, entries, false, &Links(), m_settings.get());
    SBatchResult result = batch(mover);
    // The links follow the renames before Keep, so that their changes are recorded in the batch
    // and are taken back with it.
    if (!result.renamed.empty()) {
        Links().FollowRenames(result.renamed);
    }
    // Storage 0 gives "Move To RAM", direction true and card 0; storage 2 gives card 2's name,
    // false and 2.
    Keep(recorder, "Move To " + PlaceName(storage), storage == 0, storage);
    return result;
}

SBatchResult CDesktopSession::MoveToRam(const std::vector<CFileEntry*>& entries) {
    return RunMoves(entries, 0, [&](CStorageMover& mover) { return mover.MoveToRam(entries); });
}

SBatchResult CDesktopSession::MoveToCard(const std::vector<CFileEntry*>& entries,
                                         std::uint16_t card) {
    return RunMoves(entries, card,
                    [&](CStorageMover& mover) { return mover.MoveToCard(entries, card); });
}

SBatchResult CDesktopSession::MoveFolderFiles(std::uint32_t folderId, std::uint16_t storage,
                                              CListFilter& filter) {
    // The recorder gets all files of the folder, whatever the filter selects; those the move
    // leaves alone drop out in Finish.
    const std::vector<CFileEntry*> entries =
        m_catalog != nullptr ? m_catalog->EntriesInFolder(folderId) : std::vector<CFileEntry*>{};
    return RunMoves(entries, storage, [&](CStorageMover& mover) {
        return mover.MoveFolderFiles(folderId, storage, filter);
    });
}

SBatchResult CDesktopSession::Delete(const std::vector<CFileEntry*>& entries,
                                     EDeleteChoice choice) {
    if (m_catalog == nullptr) {
        return {};
    }
    const CBatchRecorder recorder(*m_catalog, entries, false, &Links(), m_settings.get());
    const SBatchResult result = CEntryDeleter(*m_catalog, m_queue).Delete(entries, choice);
    Keep(recorder, choice == EDeleteChoice::DeleteFile ? "Delete" : "Delete Shortcut");
    return result;
}

int CDesktopSession::Install(IInstallDialogs& dialogs, CConverterRegistry* registry,
                             const std::function<int(CFileInstaller&)>& install) {
    // A record that could not be read leaves the installer without a card: everything goes to
    // RAM.
    const COVDeskConfigFields cards = m_settings ? *m_settings : COVDeskConfigFields{};
    CFileInstaller installer(cards, m_queue, dialogs, registry, &Links());
    // Without a catalog there is nothing to compare, so the install runs but cannot be undone.
    if (m_catalog == nullptr) {
        return install(installer);
    }
    // No entries are given, because an install's entries do not exist yet; the `true` has the
    // recorder find the new ones afterwards.
    const CBatchRecorder recorder(*m_catalog, {}, true, &Links(), m_settings.get());
    const int result = install(installer);
    Keep(recorder, "Install");
    return result;
}

std::vector<std::uint32_t> CDesktopSession::DeleteFolder(std::uint32_t folderId) {
    std::vector<std::uint32_t> removed;
    if (m_folders == nullptr || !m_folders->DeleteFolder(folderId, removed)) {
        return removed;
    }
    if (m_catalog != nullptr) {
        for (const std::uint32_t id : removed) {
            m_catalog->UnfileFolder(id);
        }
        // Saved at once, as every change of the catalog is: folder.dat no longer has the
        // folders, and a Reload or a crash must not bring their files back into them.
        m_catalog->Save();
        // The save above replaced files.dat, so the journal needs a new stamp; with the old one
        // the next Load would drop every batch.
        SaveJournal();
    }
    return removed;
}

void CDesktopSession::FileEntries(std::uint32_t folderId, const std::vector<CFileEntry*>& entries) {
    if (m_catalog == nullptr) {
        return;
    }
    // When no entry was refiled, files.dat is left alone and the journal's stamp still fits.
    if (m_catalog->RefileAll(folderId, entries) > 0) {
        m_catalog->Save();
        SaveJournal();
    }
}

void CDesktopSession::Keep(const CBatchRecorder& recorder, std::string label, bool toRam,
                           int card) {
    if (std::optional<SQueuedBatch> batch = recorder.Finish(std::move(label), toRam, card)) {
        m_journal.Batches().push_back(std::move(*batch));
    }
    // Saved even when there is no batch to add, because the command may have written files.dat all
    // the same.
    SaveJournal();
}

void CDesktopSession::SaveJournal() {
    // The chains refer to batches by index and to entries by their fields at the time, so they are
    // worked out anew after each change.
    m_chains.reset();
    m_journal.Save();
}

std::string CDesktopSession::PlaceName(std::uint16_t storage) const {
    return storage == 0 ? "RAM" : CardName(storage);
}

const std::vector<SPendingChain>& CDesktopSession::PendingChanges() {
    if (!m_chains) {
        m_chains.emplace();
        // Cleared here and not where the chains are reset, which is enough because
        // HasPendingChange goes through this method before it reads the set.
        m_pendingEntries.clear();
        if (m_catalog != nullptr) {
            *m_chains =
                CChangeTakeBack(m_journal, *m_catalog, m_queue, m_links, m_settings.get()).Chains();
        }
        for (const SPendingChain& chain : *m_chains) {
            // The chain of a deleted pending install puts a null into the set; HasPendingChange
            // turns null away before looking.
            m_pendingEntries.insert(chain.entry);
        }
    }
    return *m_chains;
}

std::optional<std::string> CDesktopSession::UndoLabel() {
    const std::vector<SPendingChain>& chains = PendingChanges();
    if (chains.empty()) {
        return std::nullopt;
    }
    // The chains come newest first: the first one's newest change is of the newest batch.
    return m_journal.Batches()[chains.front().changes.front().batch].label;
}

bool CDesktopSession::HasPendingChange(const CFileEntry* entry) {
    // Called for its effect on m_pendingEntries, which it refills if the chains were dropped.
    PendingChanges();
    return entry != nullptr && m_pendingEntries.contains(entry);
}

STakeBackResult CDesktopSession::Undo() {
    const std::vector<SPendingChain>& chains = PendingChanges();
    if (chains.empty()) {
        return {};
    }
    // Takes only the newest change of each chain that ends in the newest batch. If the chains'
    // newest changes are of batches 3, 3 and 1, the first two are undone and the third stays.
    const std::size_t newest = chains.front().changes.front().batch;
    std::vector<SChangeRef> changes;
    for (const SPendingChain& chain : chains) {
        if (chain.changes.front().batch == newest) {
            changes.push_back(chain.changes.front());
        }
    }
    return TakeBack(changes);
}

STakeBackResult CDesktopSession::Cancel(const std::vector<CFileEntry*>& entries) {
    const std::unordered_set<const CFileEntry*> named(entries.begin(), entries.end());
    std::vector<SPendingChain> chains;
    for (const SPendingChain& chain : PendingChanges()) {
        // A deleted pending install has no entry to be named by, so its chain can be cancelled
        // only through the overload that takes chains.
        if (chain.entry != nullptr && named.contains(chain.entry)) {
            chains.push_back(chain);
        }
    }
    return Cancel(chains);
}

STakeBackResult CDesktopSession::Cancel(const std::vector<SPendingChain>& chains) {
    std::vector<SChangeRef> changes;
    for (const SPendingChain& chain : chains) {
        // The whole chain goes, not just its newest change: an entry changed in batches 0 and 2
        // returns to what it was before batch 0.
        changes.insert(changes.end(), chain.changes.begin(), chain.changes.end());
    }
    return TakeBack(changes);
}

STakeBackResult CDesktopSession::TakeBack(const std::vector<SChangeRef>& changes) {
    if (m_catalog == nullptr || changes.empty()) {
        return {};
    }
    const SFreeFigures figures = FreeFiguresOf(m_settings.get());
    STakeBackResult result =
        CChangeTakeBack(m_journal, *m_catalog, m_queue, &Links(), m_settings.get())
            .TakeBack(changes);
    // Comes after the take-back has saved files.dat, so the stamp is that of the new file.
    SaveJournal();
    // The listener hears of it only when a figure really moved, and once for the whole take-back.
    if (FreeFiguresOf(m_settings.get()) != figures && m_onFreeSpaceChanged) {
        m_onFreeSpaceChanged(result.bSaved);
    }
    return result;
}

void CDesktopSession::AdjustFreeSpace(std::uint32_t bytes, bool toRam, int card) {
    if (m_settings == nullptr) {
        return;
    }
    ::AdjustFreeSpace(*m_settings, bytes, toRam, card);
    // Saved at each report, and the listener is told even when that failed, with false.
    const bool saved = m_settings->Save();
    if (m_onFreeSpaceChanged) {
        m_onFreeSpaceChanged(saved);
    }
}
