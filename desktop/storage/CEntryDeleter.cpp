#include "desktop/storage/CEntryDeleter.h"

#include "catalog/CFileCatalog.h"
#include "catalog/EntryFlags.h"
#include "desktop/storage/IPendingInstalls.h"
#include "desktop/storage/StorageMessages.h"
#include "platform/messagebox/CMessageBoxService.h"

SBatchResult CEntryDeleter::Delete(const std::vector<CFileEntry*>& entries, EDeleteChoice choice) {
    SBatchResult batch;
    if (choice == EDeleteChoice::DeleteShortcut) {
        batch.nDone = static_cast<int>(m_catalog.RefileAll(0, entries));
        batch.nRefused = static_cast<int>(entries.size()) - batch.nDone;
    } else {
        std::vector<CFileEntry*> toMark;
        for (CFileEntry* entry : entries) {
            ++(DeleteFile(*entry, toMark) ? batch.nDone : batch.nRefused);
        }
        m_catalog.MarkDeletedAll(toMark);
    }
    if (batch.nDone > 0) {
        batch.bSaved = m_catalog.Save();
    }
    return batch;
}

bool CEntryDeleter::DeleteFile(CFileEntry& entry, std::vector<CFileEntry*>& toMark) {
    if ((entry.m_dwFlags & OV_ENTRY_CONVERTED) != 0) {
        ShowMessageBox(ConvertedNoDeleteMessage(entry.m_strPath));
        return false;
    }
    if ((entry.m_dwFlags & OV_ENTRY_NEW) != 0) {
        // Not on the handheld yet: the entry goes, and nothing is sent to the handheld. A file
        // in the install aide's queue (for RAM, or for an HS Flash card) leaves it.
        m_installs.WithdrawPendingInstall(entry);
        return m_catalog.RemoveFromFolder(&entry) != nullptr;
    }
    if (entry.IsSystemOrRom()) {
        ShowMessageBox(RomNoDeleteMessage(entry.m_strName));
        return false;
    }
    toMark.push_back(&entry);
    return true;
}
