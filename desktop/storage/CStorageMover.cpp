#include "desktop/storage/CStorageMover.h"

#include <optional>
#include <string>
#include <utility>

#include "catalog/CFileCatalog.h"
#include "catalog/CListFilter.h"
#include "catalog/CStorageNameIndex.h"
#include "catalog/EntryFlags.h"
#include "desktop/storage/IPendingInstalls.h"
#include "desktop/storage/PendingInstallName.h"
#include "desktop/storage/StorageMessages.h"
#include "platform/messagebox/CMessageBoxService.h"

namespace {

bool IsConverted(const CFileEntry& entry) {
    return (entry.m_dwFlags & OV_ENTRY_CONVERTED) != 0;
}

bool IsPendingInstall(const CFileEntry& entry) {
    return (entry.m_dwFlags & OV_ENTRY_NEW) != 0;
}

// Judged by the file name of the path alone (a card path or, for a pending install, a PC
// path), so that a dot in a folder's name plays no part.
bool HasRamCompatiblePath(const CFileEntry& entry) {
    return IsRamCompatibleName(PcFileName(entry.m_strPath));
}

// System files, ROM databases and memos stay where they are; the memo has its own message.
bool RefuseSystemRomOrMemo(const CFileEntry& entry) {
    if (entry.IsMemo()) {
        ShowMessageBox(kMsgMemoOnlyInRam);
        return true;
    }
    if (entry.IsSystemOrRom()) {
        ShowMessageBox(RomNoMoveMessage(entry.m_strName));
        return true;
    }
    return false;
}

} // namespace

CStorageMover::CStorageMover(CFileCatalog& catalog, IPendingInstalls& installs,
                             FreeSpaceAdjuster adjust)
    : m_catalog(catalog), m_installs(installs), m_adjust(std::move(adjust)),
      m_routes(&catalog, installs) {}

CStorageMover::~CStorageMover() = default;

SBatchResult CStorageMover::MoveToRam(const std::vector<CFileEntry*>& entries) {
    SBatchResult batch;
    for (CFileEntry* entry : entries) {
        Count(CheckRamMove(*entry), *entry, kStorageRam, batch);
    }
    return Finish(batch, true, kStorageRam);
}

SBatchResult CStorageMover::MoveToCard(const std::vector<CFileEntry*>& entries,
                                       std::uint16_t card) {
    SBatchResult batch;
    for (CFileEntry* entry : entries) {
        Count(CheckCardMove(*entry, card), *entry, card, batch);
    }
    return Finish(batch, false, card);
}

SBatchResult CStorageMover::MoveFolderFiles(std::uint32_t folderId, std::uint16_t storage,
                                            CListFilter& filter) {
    filter.m_dwFolderId = folderId;
    SBatchResult batch;
    // Moves change no group, so the group's entries are taken once and walked in order.
    for (CFileEntry* entry : m_catalog.EntriesInFolder(folderId)) {
        Count(CheckFolderMove(*entry, storage, filter), *entry, storage, batch);
    }
    return Finish(batch, storage == kStorageRam, storage);
}

CStorageMover::EOutcome CStorageMover::CheckRamMove(const CFileEntry& entry) {
    if (entry.IsInRam()) {
        return EOutcome::Unchanged;
    }
    if (!HasRamCompatiblePath(entry)) {
        ShowMessageBox(NotRamCompatibleMessage(entry.m_strPath));
        return EOutcome::Refused;
    }
    if (IsConverted(entry)) {
        ShowMessageBox(ConvertedNoMoveMessage(entry.m_strPath));
        return EOutcome::Refused;
    }
    if (RefusePendingRoute(entry, kStorageRam)) {
        return EOutcome::Refused;
    }
    return AskOverwrite(entry, entry.m_strName, kStorageRam);
}

CStorageMover::EOutcome CStorageMover::CheckCardMove(const CFileEntry& entry, std::uint16_t card) {
    if (entry.IsOnCard(card)) {
        return EOutcome::Unchanged;
    }
    if (IsConverted(entry)) {
        ShowMessageBox(ConvertedNoMoveMessage(entry.m_strName));
        return EOutcome::Refused;
    }
    if (RefuseSystemRomOrMemo(entry) || RefusePendingRoute(entry, card)) {
        return EOutcome::Refused;
    }
    return AskOverwrite(entry, entry.IsInRam() ? entry.m_strName : entry.m_strPath, card);
}

CStorageMover::EOutcome CStorageMover::CheckFolderMove(const CFileEntry& entry,
                                                       std::uint16_t storage,
                                                       const CListFilter& filter) {
    // The storage tests come before the filter: the RAM message can name a file that the
    // list does not show.
    if (entry.IsOnCard(storage)) {
        return EOutcome::Unchanged;
    }
    if (storage == kStorageRam && !HasRamCompatiblePath(entry)) {
        ShowMessageBox(NotRamCompatibleMessage(entry.m_strPath));
        return EOutcome::Refused;
    }
    if (!CFileCatalog::Matches(filter, entry)) {
        return EOutcome::Unchanged;
    }
    if (IsConverted(entry)) {
        ShowMessageBox(ConvertedNoMoveMessage(entry.m_strName));
        return EOutcome::Refused;
    }
    return RefuseSystemRomOrMemo(entry) || RefusePendingRoute(entry, storage) ? EOutcome::Refused
                                                                              : EOutcome::Accepted;
}

bool CStorageMover::RefusePendingRoute(const CFileEntry& entry, std::uint16_t storage) {
    if (!IsPendingInstall(entry)) {
        return false;
    }
    const std::optional<std::string> refusal =
        m_routes.Refusal(entry.m_strPath, entry.m_wStorage, storage, "moved");
    if (refusal) {
        ShowMessageBox(*refusal);
    }
    return refusal.has_value();
}

CStorageMover::EOutcome CStorageMover::AskOverwrite(const CFileEntry& entry,
                                                    const std::string& comparedName,
                                                    std::uint16_t target) {
    if (!m_names) {
        m_names = std::make_unique<CStorageNameIndex>(m_catalog);
    }
    if (m_names->IsFileInCatalog(comparedName, entry.m_dwType, entry.m_wStorage, target) &&
        !AskYesNo(ExistsOnDeviceMessage(entry.m_strName))) {
        return EOutcome::Declined;
    }
    return EOutcome::Accepted;
}

void CStorageMover::Count(EOutcome outcome, CFileEntry& entry, std::uint16_t storage,
                          SBatchResult& batch) {
    switch (outcome) {
    case EOutcome::Unchanged:
        ++batch.nUnchanged;
        break;
    case EOutcome::Refused:
        ++batch.nRefused;
        break;
    case EOutcome::Declined:
        ++batch.nDeclined;
        break;
    case EOutcome::Accepted:
        Accept(entry, storage, batch);
        break;
    }
}

void CStorageMover::Accept(CFileEntry& entry, std::uint16_t storage, SBatchResult& batch) {
    batch.dwBytes += entry.m_dwSize;
    ++batch.nDone;
    const bool pending = IsPendingInstall(entry);
    if (pending) {
        m_installs.RetargetPendingInstall(entry, storage);
    }
    const CFileEntry before = entry;
    if (storage == kStorageRam) {
        entry.SetStorageRam();
    } else {
        entry.SetStorageCard(storage);
    }
    if (pending) {
        m_routes.Note(entry.m_strPath, before.m_wStorage, storage);
        RenameForPlace(entry, batch);
    }
    if (m_names) {
        m_names->NoteMoved(before, entry);
    }
}

void CStorageMover::RenameForPlace(CFileEntry& entry, SBatchResult& batch) {
    std::string name = PendingInstallName(entry.m_strPath, entry.m_wStorage,
                                          m_installs.TakesRamRoute(entry.m_wStorage));
    if (name.empty() || name == entry.m_strName) {
        return; // without a PC file name the entry keeps the one it has
    }
    std::string old = std::exchange(entry.m_strName, std::move(name));
    batch.renamed.emplace_back(std::move(old), entry.m_strName);
    m_catalog.NoteRenamed(entry);
}

SBatchResult CStorageMover::Finish(SBatchResult batch, bool toRam, int card) {
    m_names.reset();
    if (batch.nDone == 0) {
        return batch;
    }
    batch.bSaved = m_catalog.Save();
    if (m_adjust) {
        m_adjust(batch.dwBytes, toRam, card);
    }
    return batch;
}
