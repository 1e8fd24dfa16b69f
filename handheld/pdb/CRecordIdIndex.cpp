#include "handheld/pdb/CRecordIdIndex.h"

#include "handheld/pdb/CPalmDatabase.h"

std::optional<std::size_t> CRecordIdIndex::Find(const std::vector<CPalmRecord>& records,
                                                std::uint32_t id) {
    CatchUp(records);
    ++m_examined;
    auto found = m_positions.find(id);
    if (found != m_positions.end() && records[found->second].m_dwUniqueId != id) {
        Forget(); // records were reordered or renumbered in place
        CatchUp(records);
        found = m_positions.find(id);
    }
    if (found == m_positions.end()) {
        return std::nullopt;
    }
    return found->second;
}

void CRecordIdIndex::Forget() {
    m_positions.clear();
    m_indexedCount = 0;
    m_lastIndexedId = 0;
}

void CRecordIdIndex::CatchUp(const std::vector<CPalmRecord>& records) {
    if (records.size() < m_indexedCount ||
        (m_indexedCount > 0 && records[m_indexedCount - 1].m_dwUniqueId != m_lastIndexedId)) {
        Forget();
    }
    for (; m_indexedCount < records.size(); ++m_indexedCount) {
        // The first record of an id wins, as a front-to-back search finds it.
        m_positions.emplace(records[m_indexedCount].m_dwUniqueId, m_indexedCount);
        ++m_examined;
    }
    if (m_indexedCount > 0) {
        m_lastIndexedId = records[m_indexedCount - 1].m_dwUniqueId;
    }
}
