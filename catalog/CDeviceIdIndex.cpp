#include "catalog/CDeviceIdIndex.h"

void CDeviceIdIndex::Start() {
    Forget();
    m_bBuilt = true;
}

void CDeviceIdIndex::Forget() {
    m_entries.clear();
    m_single.clear();
    m_shared.clear();
    m_bBuilt = false;
}

void CDeviceIdIndex::Add(CFileEntry& entry) {
    if (!m_bBuilt) {
        return;
    }
    m_entries.insert(&entry);
    const std::uint32_t id = entry.m_dwDeviceId;
    if (id == 0 || m_shared.contains(id)) {
        return;
    }
    if (const auto [found, added] = m_single.emplace(id, &entry); !added) {
        m_single.erase(found);
        m_shared.insert(id);
    }
}

void CDeviceIdIndex::Remove(const CFileEntry& entry) {
    if (m_entries.erase(&entry) == 0) {
        return;
    }
    const auto found = m_single.find(entry.m_dwDeviceId);
    if (found != m_single.end() && found->second == &entry) {
        m_single.erase(found);
    }
}

void CDeviceIdIndex::Renumber(CFileEntry& entry, std::uint32_t deviceId) {
    if (!m_entries.contains(&entry)) {
        entry.m_dwDeviceId = deviceId;
        return;
    }
    Remove(entry);
    entry.m_dwDeviceId = deviceId;
    Add(entry);
}

std::optional<CFileEntry*> CDeviceIdIndex::Find(std::uint32_t deviceId) const {
    if (!m_bBuilt || deviceId == 0 || m_shared.contains(deviceId)) {
        return std::nullopt;
    }
    const auto found = m_single.find(deviceId);
    return found == m_single.end() ? nullptr : found->second;
}
