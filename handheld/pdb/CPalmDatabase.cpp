#include "handheld/pdb/CPalmDatabase.h"

#include <algorithm>
#include <stdexcept>

std::size_t CPalmDatabase::EntryCount() const {
    return IsResourceDatabase() ? m_resources.size() : m_records.size();
}

CPalmRecord* CPalmDatabase::FindRecord(std::uint32_t uniqueId) {
    const std::optional<std::size_t> at = m_idIndex.Find(m_records, uniqueId);
    return at ? &m_records[*at] : nullptr;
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
    std::uint32_t id = m_dwUniqueIdSeed & kPalmUniqueIdMax;
    do {
        id = id >= kPalmUniqueIdMax ? 1 : id + 1;
    } while (m_idIndex.Find(m_records, id));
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
