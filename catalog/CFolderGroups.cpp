#include "catalog/CFolderGroups.h"

#include <algorithm>

#include "catalog/TextCompare.h"

namespace {

bool NameLess(const std::unique_ptr<CFileEntry>& a, const std::unique_ptr<CFileEntry>& b) {
    return CompareNoCase(a->m_strName, b->m_strName) < 0;
}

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
    if (Group* group = Find(folderId)) {
        return *group;
    }
    m_indexById.emplace(folderId, m_order.size());
    m_order.emplace_back(folderId, std::make_unique<Group>());
    return *m_order.back().second;
}

void CFolderGroups::Remove(std::uint32_t folderId) {
    const auto found = m_indexById.find(folderId);
    if (found == m_indexById.end()) {
        return;
    }
    m_order.erase(m_order.begin() + static_cast<std::ptrdiff_t>(found->second));
    m_indexById.erase(found);
    for (std::size_t i = 0; i < m_order.size(); ++i) {
        m_indexById[m_order[i].first] = i;
    }
}

void CFolderGroups::Clear() {
    m_indexById.clear();
    m_order.clear();
}

CFileEntry* CFolderGroups::Insert(std::unique_ptr<CFileEntry> entry) {
    Group& group = FindOrMake(entry->m_dwFolderId);
    const auto before = std::find_if(group.begin(), group.end(), [&](const auto& other) {
        return CompareNoCase(other->m_strName, entry->m_strName) > 0;
    });
    return group.insert(before, std::move(entry))->get();
}

void CFolderGroups::Append(std::unique_ptr<CFileEntry> entry) {
    FindOrMake(entry->m_dwFolderId).push_back(std::move(entry));
}

void CFolderGroups::SortAllByName() {
    for (auto& [id, group] : m_order) {
        std::stable_sort(group->begin(), group->end(), NameLess);
    }
}

std::unique_ptr<CFileEntry> CFolderGroups::Take(const CFileEntry* entry) {
    Group* group = Find(entry->m_dwFolderId);
    if (group == nullptr) {
        return nullptr;
    }
    const auto found = std::find_if(group->begin(), group->end(),
                                    [&](const auto& held) { return held.get() == entry; });
    if (found == group->end()) {
        return nullptr;
    }
    std::unique_ptr<CFileEntry> taken = std::move(*found);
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
