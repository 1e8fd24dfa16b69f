#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "handheld/pdb/CPalmDatabase.h"

// What turns a record database the handheld holds into another version of it, record by
// record: written over DLP, a HotSync cut short leaves each record either old or new, where a
// whole rewrite (deleted, created, refilled) may leave the database empty.
struct SRecordChanges {
    std::vector<const CPalmRecord*> written; // new or changed, in the new version's order
    std::vector<std::uint32_t> deleted;      // ids the new version no longer has
    bool bSortBlock = false;                 // changed
    bool bAppBlock = false;                  // changed
};

// The changes from `before` to `after`; none when only a whole rewrite makes `after`: a
// resource database, another header (name, type, creator, attributes, version), or records
// without an id of their own.
std::optional<SRecordChanges> RecordChangesBetween(const CPalmDatabase& before,
                                                   const CPalmDatabase& after);
