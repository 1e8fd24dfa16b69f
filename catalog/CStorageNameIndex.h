#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>

class CFileCatalog;
class CFileEntry;

// The names IsFileInCatalog compares, per storage place, for a batch of moves or installs that
// asks once per file: built with one pass over the catalog, then kept up to date as the batch
// moves and adds entries, so that the batch costs one pass instead of one per file. Answers as
// IsFileInCatalog would for target storages 0 to 2 (any other target finds nothing).
class CStorageNameIndex {
public:
    explicit CStorageNameIndex(CFileCatalog& catalog);

    bool IsFileInCatalog(const std::string& nameOrPath, std::uint32_t type, int sourceStorage,
                         int targetStorage) const;
    // As CFileCatalog::IsNameOnStorage: whether a filed entry on the storage compares as `name`.
    bool IsNameOnStorage(const std::string& name, int storage) const;
    // An entry changed from `before` (its storage and name then) to `after`.
    void NoteMoved(const CFileEntry& before, const CFileEntry& after);
    // The entry was filed since the index was made.
    void NoteAdded(const CFileEntry& entry);

private:
    static constexpr int kPlaces = 3;
    using CNameCounts = std::unordered_map<std::string, int>;

    void Add(const CFileEntry& entry, std::uint16_t storage, int change);

    std::array<CNameCounts, kPlaces> m_names; // folded name -> filed entries carrying it
};
