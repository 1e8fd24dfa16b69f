/*
 * Compares two versions of a record database by unique id and gives the records to write and the
 * ids to delete, or nothing when such changes cannot produce the new version. The old records are
 * indexed by id first, then the new ones are walked in order against that index. Old ids not met
 * on the walk become the deletions.
 */
#include "hotsync/stock/RecordChanges.h"

#include <unordered_map>
#include <unordered_set>

namespace {

bool SameHeader(const CPalmDatabase& a, const CPalmDatabase& b) {
    return a.m_strName == b.m_strName && a.m_dwType == b.m_dwType &&
           a.m_dwCreator == b.m_dwCreator && a.m_wAttributes == b.m_wAttributes &&
           a.m_wVersion == b.m_wVersion;
}

} // namespace

std::optional<SRecordChanges> RecordChangesBetween(const CPalmDatabase& before,
                                                   const CPalmDatabase& after) {
    // DLP writes blocks but cannot take one away.
    const bool blockGoes = (!before.m_appInfo.empty() && after.m_appInfo.empty()) ||
                           (!before.m_sortInfo.empty() && after.m_sortInfo.empty());
    if (before.IsResourceDatabase() || after.IsResourceDatabase() || !SameHeader(before, after) ||
        blockGoes) {
        return std::nullopt;
    }
    std::unordered_map<std::uint32_t, std::size_t> oldIndex;
    for (std::size_t i = 0; i < before.m_records.size(); ++i) {
        const std::uint32_t id = before.m_records[i].m_dwUniqueId;
        // An id of 0 or one held by two old records could not tell which record to write over or
        // delete.
        if (id == 0 || !oldIndex.emplace(id, i).second) {
            return std::nullopt;
        }
    }
    SRecordChanges changes;
    std::unordered_set<std::uint32_t> kept;
    // The handheld keeps its records where they are and adds new ones at the end: a version
    // that orders them otherwise is written whole.
    std::size_t lastKept = 0;
    bool added = false;
    for (const CPalmRecord& record : after.m_records) {
        const auto found = oldIndex.find(record.m_dwUniqueId);
        if (record.m_dwUniqueId == 0 || kept.contains(record.m_dwUniqueId)) {
            return std::nullopt;
        }
        if (found == oldIndex.end()) {
            added = true;
            // The pointer refers into after.m_records, so `after` must outlive the result and keep
            // its record vector unchanged.
            changes.written.push_back(&record);
            continue;
        }
        // Old positions must rise and no kept record may follow a new one. With old ids 1, 2, 3
        // the new order 1, 3, 9 passes (9 is written, 2 deleted), while 3, 1 or 1, 9, 3 gives
        // nullopt.
        if (added || (!kept.empty() && found->second < lastKept)) {
            return std::nullopt;
        }
        kept.insert(record.m_dwUniqueId);
        lastKept = found->second;
        const CPalmRecord& old = before.m_records[found->second];
        if (old.m_bAttributes != record.m_bAttributes || old.m_data != record.m_data) {
            changes.written.push_back(&record);
        }
    }
    for (const CPalmRecord& record : before.m_records) {
        if (!kept.contains(record.m_dwUniqueId)) {
            changes.deleted.push_back(record.m_dwUniqueId);
        }
    }
    changes.bSortBlock = before.m_sortInfo != after.m_sortInfo;
    changes.bAppBlock = before.m_appInfo != after.m_appInfo;
    return changes;
}
