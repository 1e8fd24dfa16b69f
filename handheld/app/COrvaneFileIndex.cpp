#include "handheld/app/COrvaneFileIndex.h"

void COrvaneFileIndex::Set(std::uint32_t recordId, CFileKey file) {
    Remove(recordId);
    m_records[file].push_back(recordId);
    m_fileOf.emplace(recordId, std::move(file));
}

void COrvaneFileIndex::Remove(std::uint32_t recordId) {
    const auto found = m_fileOf.find(recordId);
    if (found == m_fileOf.end()) {
        return;
    }
    const auto records = m_records.find(found->second);
    std::erase(records->second, recordId); // a file has one record, or a few in a damaged one
    if (records->second.empty()) {
        m_records.erase(records);
    }
    m_fileOf.erase(found);
}

const std::vector<std::uint32_t>& COrvaneFileIndex::RecordsOf(const CFileKey& file) const {
    static const std::vector<std::uint32_t> none;
    const auto found = m_records.find(file);
    return found == m_records.end() ? none : found->second;
}
