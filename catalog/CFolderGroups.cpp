#include "catalog/CFolderGroups.h"

#include <algorithm>

#include "catalog/NameOrder.h"
#include "catalog/TextCompare.h"

namespace {

// Room a new group starts with: a load fills many small groups, each of which would otherwise
// grow through several allocations.
constexpr std::size_t kGroupStartSize = 16;

} // namespace

CFolderGroups::Group* CFolderGroups::Find(std::uint32_t folderId) {
    const auto found = m_indexById.find(folderId);
    return found == m_indexById.end() ? nullptr : m_order[found->second].second.get();
}

const CFolderGroups::Group* CFolderGroups::Find(std::uint32_t folderId) const {
    const auto found = m_indexById.find(folderId);
    return found == m_indexById.end() ? nullptr : m_order[found->second].second.get();
}

CFolderGroups::Group& CFolderGroups::FindOrMake(std::uint32_t folderId) {
    return *m_order[IndexOf(folderId)].second;
}

std::size_t CFolderGroups::IndexOf(std::uint32_t folderId) {
    const auto [found, made] = m_indexById.emplace(folderId, m_order.size());
    if (made) {
        m_order.emplace_back(folderId, std::make_unique<Group>());
        m_order.back().second->reserve(kGroupStartSize);
    }
    return found->second;
}

void CFolderGroups::Remove(std::uint32_t folderId) {
    const auto found = m_indexById.find(folderId);
    if (found == m_indexById.end()) {
        return;
    }
    m_order.erase(m_order.begin() + static_cast<std::ptrdiff_t>(found->second));
    m_indexById.erase(found);
    m_outOfOrder.erase(folderId);
    m_appendStates.clear();
    m_lastAppendIndex = SIZE_MAX;
    Reindex();
}

void CFolderGroups::Reindex() {
    for (std::size_t i = 0; i < m_order.size(); ++i) {
        m_indexById[m_order[i].first] = i;
    }
}

void CFolderGroups::Clear() {
    m_indexById.clear();
    m_order.clear();
    m_outOfOrder.clear();
    m_appendStates.clear();
    m_lastAppendIndex = SIZE_MAX;
}

CFileEntry* CFolderGroups::Insert(CHeldEntry entry) {
    Group& group = FindOrMake(entry->m_dwFolderId);
    std::uint64_t comparisons = 0;
    const auto greater = [&](const CHeldEntry& other) {
        ++comparisons;
        return CompareNoCase(other->m_strName, entry->m_strName) > 0;
    };
    // In name order, the first greater entry is where the greater ones begin.
    const auto before =
        m_outOfOrder.contains(entry->m_dwFolderId)
            ? std::find_if(group.begin(), group.end(), greater)
            : std::partition_point(group.begin(), group.end(),
                                   [&](const auto& other) { return !greater(other); });
    if (m_work != nullptr) {
        m_work->insertComparisons += comparisons;
        m_work->insertMoves += static_cast<std::uint64_t>(group.end() - before);
    }
    return group.insert(before, std::move(entry))->get();
}

std::vector<CFileEntry*> CFolderGroups::InsertAll(std::uint32_t folderId,
                                                  std::vector<CHeldEntry> entries) {
    std::vector<CFileEntry*> inserted;
    inserted.reserve(entries.size());
    for (const CHeldEntry& entry : entries) {
        inserted.push_back(entry.get());
    }
    if (m_outOfOrder.contains(folderId)) {
        for (CHeldEntry& entry : entries) {
            Insert(std::move(entry));
        }
        return inserted;
    }
    std::uint64_t comparisons = 0;
    const auto less = [&](const CHeldEntry& a, const CHeldEntry& b) {
        ++comparisons;
        return CompareNoCase(a->m_strName, b->m_strName) < 0;
    };
    // Merging takes equal names from the group first and keeps the order the newcomers came in
    // among themselves: where inserting one after the other puts them.
    std::stable_sort(entries.begin(), entries.end(), less);
    Group& group = FindOrMake(folderId);
    Group merged;
    merged.reserve(group.size() + entries.size());
    std::merge(std::make_move_iterator(group.begin()), std::make_move_iterator(group.end()),
               std::make_move_iterator(entries.begin()), std::make_move_iterator(entries.end()),
               std::back_inserter(merged), less);
    if (m_work != nullptr) {
        m_work->insertComparisons += comparisons;
        m_work->insertMoves += group.size();
    }
    group = std::move(merged);
    return inserted;
}

void CFolderGroups::MarkOutOfOrder(std::uint32_t folderId) {
    m_outOfOrder.insert(folderId);
}

void CFolderGroups::Append(CHeldEntry entry) {
    // Files list each group's entries together, so the last group is usually the one.
    if (m_lastAppendIndex >= m_order.size() ||
        m_order[m_lastAppendIndex].first != entry->m_dwFolderId) {
        m_lastAppendIndex = IndexOf(entry->m_dwFolderId);
    }
    if (m_appendStates.size() <= m_lastAppendIndex) {
        m_appendStates.resize(m_lastAppendIndex + 1);
    }
    AppendState& state = m_appendStates[m_lastAppendIndex];
    Group& group = *m_order[m_lastAppendIndex].second;
    if (state.lastName == nullptr && !group.empty()) {
        state.lastName = &group.back()->m_strName; // what the group held before the batch
    }
    if (state.lastName != nullptr && !state.outOfOrder &&
        CompareNoCase(*state.lastName, entry->m_strName) > 0) {
        state.outOfOrder = true;
    }
    state.lastName = &entry->m_strName;
    group.push_back(std::move(entry));
}

void CFolderGroups::SortAppended() {
    for (std::size_t g = 0; g < m_appendStates.size() && g < m_order.size(); ++g) {
        if (m_appendStates[g].outOfOrder) {
            Group& group = *m_order[g].second;
            std::vector<const std::string*> names(group.size());
            for (std::size_t i = 0; i < group.size(); ++i) {
                names[i] = &group[i]->m_strName;
            }
            ApplyOrder(group, StableNameOrder(names));
            m_outOfOrder.erase(m_order[g].first);
        }
    }
    m_appendStates.clear();
    m_lastAppendIndex = SIZE_MAX;
}

CHeldEntry CFolderGroups::Take(const CFileEntry* entry) {
    Group* group = Find(entry->m_dwFolderId);
    if (group == nullptr) {
        return nullptr;
    }
    if (m_work != nullptr) {
        m_work->takeVisits += group->size();
    }
    const auto found = std::find_if(group->begin(), group->end(),
                                    [&](const auto& held) { return held.get() == entry; });
    if (found == group->end()) {
        return nullptr;
    }
    CHeldEntry taken = std::move(*found);
    group->erase(found);
    return taken;
}

std::size_t CFolderGroups::EntryCount() const {
    std::size_t count = 0;
    for (const auto& [id, group] : m_order) {
        count += group->size();
    }
    return count;
}

std::vector<CHeldEntry> CFolderGroups::TakeAll(const std::vector<const CFileEntry*>& entries) {
    std::unordered_set<const CFileEntry*> wanted(entries.begin(), entries.end());
    std::unordered_set<std::uint32_t> folders;
    for (const CFileEntry* entry : entries) {
        folders.insert(entry->m_dwFolderId);
    }
    std::vector<CHeldEntry> taken;
    for (const std::uint32_t folderId : folders) {
        Group* group = Find(folderId);
        if (group == nullptr) {
            continue;
        }
        if (m_work != nullptr) {
            m_work->takeVisits += group->size();
        }
        Group kept;
        kept.reserve(group->size());
        for (CHeldEntry& entry : *group) {
            (wanted.contains(entry.get()) ? taken : kept).push_back(std::move(entry));
        }
        *group = std::move(kept);
    }
    return taken;
}

CFolderGroups::Group& CFolderGroups::FindOrMakeAtRank(std::uint32_t folderId, std::uint32_t rank) {
    if (Group* group = Find(folderId)) {
        return *group;
    }
    std::size_t position = 0;
    for (std::uint32_t holding = 0; position < m_order.size(); ++position) {
        if (!m_order[position].second->empty() && holding++ == rank) {
            break;
        }
    }
    m_order.emplace(m_order.begin() + static_cast<std::ptrdiff_t>(position), folderId,
                    std::make_unique<Group>());
    m_appendStates.clear();
    m_lastAppendIndex = SIZE_MAX;
    Reindex();
    return *m_order[position].second;
}

std::vector<CFileEntry*> CFolderGroups::PutAll(std::vector<std::pair<SPlace, CHeldEntry>> entries) {
    std::vector<CFileEntry*> filed;
    filed.reserve(entries.size());
    for (std::size_t first = 0; first < entries.size();) {
        // The run of entries for one group, merged into it in one pass.
        const std::uint32_t folderId = entries[first].second->m_dwFolderId;
        std::size_t end = first;
        while (end < entries.size() && entries[end].second->m_dwFolderId == folderId &&
               entries[end].first.dwRank == entries[first].first.dwRank) {
            ++end;
        }
        Group& group = FindOrMakeAtRank(folderId, entries[first].first.dwRank);
        Group merged;
        merged.reserve(group.size() + (end - first));
        std::size_t held = 0;
        for (std::size_t next = first; next < end; ++next) {
            while (merged.size() < entries[next].first.dwIndex && held < group.size()) {
                merged.push_back(std::move(group[held++]));
            }
            filed.push_back(entries[next].second.get());
            merged.push_back(std::move(entries[next].second));
        }
        while (held < group.size()) {
            merged.push_back(std::move(group[held++]));
        }
        group = std::move(merged);
        const bool inOrder =
            std::is_sorted(group.begin(), group.end(), [](const auto& a, const auto& b) {
                return CompareNoCase(a->m_strName, b->m_strName) < 0;
            });
        if (!inOrder) {
            MarkOutOfOrder(folderId);
        }
        first = end;
    }
    return filed;
}
