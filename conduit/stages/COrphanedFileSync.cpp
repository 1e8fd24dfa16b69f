#include "conduit/stages/COrphanedFileSync.h"

#include <set>
#include <vector>

#include "catalog/CFolderTree.h"
#include "catalog/DataFile.h"
#include "catalog/EntryFlags.h"
#include "catalog/FolderDatFormat.h"

SyncResult COrphanedFileSync::Run() {
    CFileCatalog* catalog = OpenCatalog(false);
    if (catalog == nullptr) {
        return kSyncOk;
    }
    // The tree as the folder stage left it; read only, it is not this step's to save.
    CFolderTree tree(DataFilePath(Folder(), kFolderDatFileName));
    tree.LoadFile();
    std::vector<CFileEntry*> orphans;
    std::set<std::uint32_t> lostFolders;
    for (CFileEntry* entry = catalog->GetFirst(); entry != nullptr; entry = catalog->GetNext()) {
        if (entry->m_dwFolderId != 0 && tree.FindNode(entry->m_dwFolderId) == nullptr) {
            orphans.push_back(entry);
            lostFolders.insert(entry->m_dwFolderId);
        }
    }
    if (orphans.empty()) {
        catalog->SetLoaded(false); // nothing changed, so files.dat is not written again
        return kSyncOk;
    }
    for (const std::uint32_t folderId : lostFolders) {
        catalog->UnfileFolder(folderId); // marks each entry changed; the pointers stay valid
    }
    SyncResult result = Database().Open();
    for (CFileEntry* entry : orphans) {
        const std::string line = "Orvane: \"" + entry->m_strName +
                                 "\" was filed in a folder that no longer exists; it is unfiled";
        Manager().LogAddEntry(line.c_str(), kLogActivityText, 0);
        // Only a file the handheld has, with nothing else pending: the rest is sent later.
        if (result == kSyncOk && entry->m_dwDeviceId != 0 && entry->m_dwFlags == OV_ENTRY_CHANGED) {
            result = ChangeRecord(*entry);
            if (result == kSyncOk) {
                entry->m_dwFlags = 0;
            }
        }
    }
    Database().Close();
    const SyncResult written = WriteBack();
    return result != kSyncOk ? result : written;
}
