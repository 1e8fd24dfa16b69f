#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "catalog/CEntryArena.h"
#include "catalog/CatalogWork.h"

// The filed entries of the catalog, one ordered group per folder id, found through a hash table.
// A group lives from the first entry filed under its id until it is removed explicitly; it may
// be empty. Groups are visited in the order they were made, which keeps a load and a save of
// files.dat in the same order.
class CFolderGroups {
public:
    using Group = std::vector<CHeldEntry>;

    // The group of a folder id, or none.
    Group* Find(std::uint32_t folderId);
    const Group* Find(std::uint32_t folderId) const;
    Group& FindOrMake(std::uint32_t folderId);
    void Remove(std::uint32_t folderId);
    void Clear();

    // Puts the entry into the group of its folder id before the first entry whose name compares
    // greater (case-insensitively), so equal names keep the order they came in. In a group kept
    // in name order that place is found by binary search.
    CFileEntry* Insert(CHeldEntry entry);
    // Insert of each entry in turn into the group of folderId (their folder id), with one merge
    // into a group kept in name order rather than a search and a move per entry. The entries
    // filed, in the order given.
    std::vector<CFileEntry*> InsertAll(std::uint32_t folderId, std::vector<CHeldEntry> entries);
    // Tells that the group's order may no longer follow the names (it was sorted by another key,
    // or an entry was renamed in place): its insertions then look for their place entry by
    // entry, which the rule above asks for in a group out of order.
    void MarkOutOfOrder(std::uint32_t folderId);
    // Counts Insert's name comparisons into `work` (none: counts nothing).
    void CountWork(SCatalogWork* work) { m_work = work; }
    // Bulk loading: Append adds entries in the order they come, and SortAppended then orders
    // every group they went into by name, equal names in the order they came (after the
    // entries the group held before). That is what inserting them one by one gives, without
    // its quadratic cost.
    void Append(CHeldEntry entry);
    void SortAppended();
    // Takes the entry (found by identity) out of its group; none when it is not filed.
    CHeldEntry Take(const CFileEntry* entry);

    // Where an entry stands in the order groups are visited in: the rank of its group among the
    // groups that hold entries, and its index in the group.
    struct SPlace {
        std::uint32_t dwRank = 0;
        std::uint32_t dwIndex = 0;
        auto operator<=>(const SPlace&) const = default;
    };
    // Calls visit(entry, place) for every filed entry, group by group.
    template <typename Visit>
    void ForEachPlaced(Visit&& visit) {
        std::uint32_t rank = 0;
        for (const auto& [id, group] : m_order) {
            for (std::size_t index = 0; index < group->size(); ++index) {
                visit(*(*group)[index], SPlace{rank, static_cast<std::uint32_t>(index)});
            }
            rank += group->empty() ? 0 : 1;
        }
    }
    // Takes the filed entries (found by identity) out of their groups, one pass over each group
    // that holds any of them; the entries not filed are passed over.
    std::vector<CHeldEntry> TakeAll(const std::vector<const CFileEntry*>& entries);
    // Puts entries back where they stood, in ascending order of their places: each into the group
    // of its folder id at its index (at the end when the group is shorter now). A group that is
    // not there is made where `dwRank` groups that hold entries come before it. A group kept in
    // name order in which a place breaks that order is marked out of order. The entries filed.
    std::vector<CFileEntry*> PutAll(std::vector<std::pair<SPlace, CHeldEntry>> entries);

    std::size_t GroupCount() const { return m_order.size(); }
    Group& GroupAt(std::size_t index) { return *m_order[index].second; }
    const Group& GroupAt(std::size_t index) const { return *m_order[index].second; }
    std::size_t EntryCount() const;

    // Calls visit(entry) for every filed entry, group by group.
    template <typename Visit>
    void ForEach(Visit&& visit) const {
        for (const auto& [id, group] : m_order) {
            for (const auto& entry : *group) {
                visit(*entry);
            }
        }
    }

private:
    std::size_t IndexOf(std::uint32_t folderId);
    // The group of the folder id, made where `rank` groups that hold entries come before it
    // when there is none.
    Group& FindOrMakeAtRank(std::uint32_t folderId, std::uint32_t rank);
    // Reindexes m_indexById from m_order.
    void Reindex();

    std::unordered_map<std::uint32_t, std::size_t> m_indexById; // folder id -> m_order index
    std::vector<std::pair<std::uint32_t, std::unique_ptr<Group>>> m_order;
    // While appending, for each group (by m_order index): the key of the name appended last, and
    // whether a name came that sorts before it. Files as the catalog saves them are in order
    // already, so they are checked in passing and never sorted.
    struct AppendState {
        const std::string* lastName = nullptr;
        bool outOfOrder = false;
    };
    std::vector<AppendState> m_appendStates;
    std::size_t m_lastAppendIndex = SIZE_MAX;
    std::unordered_set<std::uint32_t> m_outOfOrder; // folder ids of groups not in name order
    SCatalogWork* m_work = nullptr;
};
