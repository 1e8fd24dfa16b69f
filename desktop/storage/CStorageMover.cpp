#include "desktop/storage/CStorageMover.h"

#include "catalog/CFileCatalog.h"
#include "catalog/CListFilter.h"
#include "catalog/CStorageNameIndex.h"
#include "catalog/EntryFlags.h"
#include "desktop/storage/IPendingInstalls.h"
#include "desktop/storage/StorageMessages.h"
#include "platform/messagebox/CMessageBoxService.h"

namespace {

bool IsConverted(const CFileEntry& entry) {
    return (entry.m_dwFlags & OV_ENTRY_CONVERTED) != 0;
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
    : m_catalog(catalog), m_installs(installs), m_adjust(std::move(adjust)) {}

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
    if (!IsRamCompatibleName(entry.m_strPath)) {
        ShowMessageBox(NotRamCompatibleMessage(entry.m_strPath));
        return EOutcome::Refused;
    }
    if (IsConverted(entry)) {
        ShowMessageBox(ConvertedNoMoveMessage(entry.m_strPath));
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
    if (RefuseSystemRomOrMemo(entry)) {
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
    if (storage == kStorageRam && !IsRamCompatibleName(entry.m_strPath)) {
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
    return RefuseSystemRomOrMemo(entry) ? EOutcome::Refused : EOutcome::Accepted;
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
    if ((entry.m_dwFlags & OV_ENTRY_NEW) != 0) {
        m_installs.RetargetPendingInstall(entry, storage);
    }
    const std::uint16_t from = entry.m_wStorage;
    if (storage == kStorageRam) {
        entry.SetStorageRam();
    } else {
        entry.SetStorageCard(storage);
    }
    if (m_names) {
        m_names->NoteMoved(entry, from);
    }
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
