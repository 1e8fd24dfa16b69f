#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "catalog/CFileEntry.h"

// The filed entries of the catalog, one ordered group per folder id, found through a hash table.
// A group lives from the first entry filed under its id until it is removed explicitly; it may
// be empty. Groups are visited in the order they were made, which keeps a load and a save of
// files.dat in the same order.
class CFolderGroups {
public:
    using Group = std::vector<std::unique_ptr<CFileEntry>>;

    // The group of a folder id, or none.
    Group* Find(std::uint32_t folderId);
    const Group* Find(std::uint32_t folderId) const;
    Group& FindOrMake(std::uint32_t folderId);
    void Remove(std::uint32_t folderId);
    void Clear();

    // Puts the entry into the group of its folder id before the first entry whose name compares
    // greater (case-insensitively), so equal names keep the order they came in. In a group kept
    // in name order that place is found by binary search.
    CFileEntry* Insert(std::unique_ptr<CFileEntry> entry);
    // Tells that the group's order may no longer follow the names (it was sorted by another key,
    // or an entry was renamed in place): its insertions then look for their place entry by
    // entry, which the rule above asks for in a group out of order.
    void MarkOutOfOrder(std::uint32_t folderId);
    // Name comparisons Insert has made so far: the work it cost.
    std::uint64_t InsertComparisons() const { return m_insertComparisons; }
    // Bulk loading: Append adds entries in the order they come, and SortAppended then orders
    // every group they went into by name, equal names in the order they came (after the
    // entries the group held before). That is what inserting them one by one gives, without
    // its quadratic cost.
    void Append(std::unique_ptr<CFileEntry> entry);
    void SortAppended();
    // Takes the entry (found by identity) out of its group; none when it is not filed.
    std::unique_ptr<CFileEntry> Take(const CFileEntry* entry);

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
    std::uint64_t m_insertComparisons = 0;
};
