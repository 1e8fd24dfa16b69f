#include "handheld/pdb/CPalmDatabase.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_set>

std::size_t CPalmDatabase::EntryCount() const {
    return IsResourceDatabase() ? m_resources.size() : m_records.size();
}

CPalmRecord* CPalmDatabase::FindRecord(std::uint32_t uniqueId) {
    auto it = std::find_if(m_records.begin(), m_records.end(),
                           [&](const CPalmRecord& r) { return r.m_dwUniqueId == uniqueId; });
    return it == m_records.end() ? nullptr : &*it;
}

const CPalmRecord* CPalmDatabase::FindRecord(std::uint32_t uniqueId) const {
    return const_cast<CPalmDatabase*>(this)->FindRecord(uniqueId);
}

const CPalmResource* CPalmDatabase::FindResource(std::uint32_t type, std::uint16_t id) const {
    auto it = std::find_if(m_resources.begin(), m_resources.end(), [&](const CPalmResource& r) {
        return r.m_dwType == type && r.m_wId == id;
    });
    return it == m_resources.end() ? nullptr : &*it;
}

std::uint32_t CPalmDatabase::NewUniqueId() {
    if (m_records.size() >= kPalmUniqueIdMax) {
        throw std::length_error(m_strName + ": no record id is free");
    }
    std::unordered_set<std::uint32_t> taken;
    for (const CPalmRecord& record : m_records) {
        taken.insert(record.m_dwUniqueId);
    }
    std::uint32_t id = m_dwUniqueIdSeed & kPalmUniqueIdMax;
    do {
        id = id >= kPalmUniqueIdMax ? 1 : id + 1;
    } while (taken.contains(id));
    m_dwUniqueIdSeed = id;
    return id;
}

CPalmRecord& CPalmDatabase::AddRecord(std::vector<std::uint8_t> data, std::uint8_t attributes) {
    const std::uint32_t id = NewUniqueId();
    m_records.push_back(CPalmRecord{attributes, id, std::move(data)});
    return m_records.back();
}

void CPalmDatabase::PurgeAndClean() {
    std::erase_if(m_records, [](const CPalmRecord& r) { return r.IsDeleted(); });
    for (CPalmRecord& record : m_records) {
        record.m_bAttributes &= static_cast<std::uint8_t>(~PalmRecAttr::kDirty);
    }
}
