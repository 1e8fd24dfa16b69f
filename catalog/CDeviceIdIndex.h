#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "catalog/CFileEntry.h"

// The filed entries of the catalog by handheld record id, so that a HotSync finds the entry of
// each record it reads without walking the catalog. The catalog fills it on its first lookup and
// keeps it up to date as entries are filed, taken out and renumbered. An id that several entries
// share, and 0 (entries not yet on the handheld), is not answered: which entry comes first is
// then for the catalog's walk to tell.
class CDeviceIdIndex {
public:
    bool IsBuilt() const { return m_bBuilt; }
    // Starts an empty index, to be filled with Add.
    void Start();
    void Forget();
    void Add(CFileEntry& entry);
    void Remove(const CFileEntry& entry);
    // Gives the entry another record id; the index follows when the entry is one of its own.
    void Renumber(CFileEntry& entry, std::uint32_t deviceId);
    // The one entry filed under the id, nullptr when no entry has it, nullopt when the index
    // cannot tell.
    std::optional<CFileEntry*> Find(std::uint32_t deviceId) const;

private:
    bool m_bBuilt = false;
    std::unordered_set<const CFileEntry*> m_entries; // every entry added and not removed
    std::unordered_map<std::uint32_t, CFileEntry*> m_single;
    std::unordered_set<std::uint32_t> m_shared; // ids of more than one entry, at some time
};
