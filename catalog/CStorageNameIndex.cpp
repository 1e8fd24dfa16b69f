#include "catalog/CStorageNameIndex.h"

#include "catalog/CFileCatalog.h"
#include "catalog/StorageFileName.h"

namespace {

// The key under which names that compare equal without case meet: ASCII letters lower case,
// every other byte as it is (the catalog's name comparison).
std::string Folded(std::string name) {
    for (char& c : name) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return name;
}

} // namespace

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
        names.find(Folded(NameOnStorage(nameOrPath, type, sourceStorage, targetStorage)));
    return found != names.end() && found->second > 0;
}

void CStorageNameIndex::NoteMoved(const CFileEntry& entry, std::uint16_t fromStorage) {
    Add(entry, fromStorage, -1);
    Add(entry, entry.m_wStorage, 1);
}

void CStorageNameIndex::Add(const CFileEntry& entry, std::uint16_t storage, int change) {
    if (storage >= kPlaces) {
        return;
    }
    m_names[storage][Folded(ComparedNameOn(entry, storage))] += change;
}
