#include "catalog/CStorageNameIndex.h"

#include "catalog/CFileCatalog.h"
#include "catalog/StorageFileName.h"
#include "catalog/TextCompare.h"

CStorageNameIndex::CStorageNameIndex(CFileCatalog& catalog) {
    for (const CFileEntry* entry = catalog.GetFirst(); entry != nullptr;
         entry = catalog.GetNext()) {
        Add(*entry, entry->m_wStorage, 1);
    }
}

bool CStorageNameIndex::IsFileInCatalog(const std::string& nameOrPath, std::uint32_t type,
                                        int sourceStorage, int targetStorage) const {
    return IsNameOnStorage(NameOnStorage(nameOrPath, type, sourceStorage, targetStorage),
                           targetStorage);
}

bool CStorageNameIndex::IsNameOnStorage(const std::string& name, int storage) const {
    if (storage < 0 || storage >= kPlaces) {
        return false;
    }
    const CNameCounts& names = m_names[static_cast<std::size_t>(storage)];
    const auto found = names.find(FoldedNoCase(name));
    return found != names.end() && found->second > 0;
}

void CStorageNameIndex::NoteMoved(const CFileEntry& before, const CFileEntry& after) {
    Add(before, before.m_wStorage, -1);
    Add(after, after.m_wStorage, 1);
}

void CStorageNameIndex::NoteAdded(const CFileEntry& entry) {
    Add(entry, entry.m_wStorage, 1);
}

void CStorageNameIndex::Add(const CFileEntry& entry, std::uint16_t storage, int change) {
    if (storage >= kPlaces) {
        return;
    }
    m_names[storage][FoldedNoCase(ComparedNameOn(entry, storage))] += change;
}
