#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

struct CPalmRecord;

// Where each record id sits in a database's record list, so that a lookup by id costs the same
// for ten records as for ten thousand. The list stays the owner's plain vector, which callers
// may change directly: the index catches up with records appended since it last looked, and
// starts afresh when the list shrank or a record is not where it was.
//
// A copy starts empty, so copying a database does not copy its index.
class CRecordIdIndex {
public:
    CRecordIdIndex() = default;
    CRecordIdIndex(const CRecordIdIndex&) {}
    CRecordIdIndex& operator=(const CRecordIdIndex&) {
        Forget();
        return *this;
    }

    // The position of the record with this id, or none.
    std::optional<std::size_t> Find(const std::vector<CPalmRecord>& records, std::uint32_t id);
    void Forget();
    // Records indexed and ids looked up so far; copies start at 0.
    std::uint64_t Examined() const { return m_examined; }

private:
    void CatchUp(const std::vector<CPalmRecord>& records);

    std::unordered_map<std::uint32_t, std::size_t> m_positions;
    std::size_t m_indexedCount = 0;
    std::uint32_t m_lastIndexedId = 0; // tells a list whose tail was replaced
    std::uint64_t m_examined = 0;
};
