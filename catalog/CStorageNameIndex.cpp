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
    if (targetStorage < 0 || targetStorage >= kPlaces) {
        return false;
    }
    const CNameCounts& names = m_names[static_cast<std::size_t>(targetStorage)];
    const auto found =
        names.find(FoldedNoCase(NameOnStorage(nameOrPath, type, sourceStorage, targetStorage)));
    return found != names.end() && found->second > 0;
}

void CStorageNameIndex::NoteMoved(const CFileEntry& entry, std::uint16_t fromStorage) {
    Add(entry, fromStorage, -1);
    Add(entry, entry.m_wStorage, 1);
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
