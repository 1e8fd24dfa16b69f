/*
 * Holds one database in memory while a desktop reads and changes it, together with a reading
 * cursor, a changed mark and its running file size. A changing call first checks kind, mode and
 * limits, then asks the caller whether a new size fits, and only then touches the entries, so a
 * refused call leaves the copy as it was. Removals need no such question and count the size
 * afresh. Saved and Replace bring the copy's bookkeeping back in line with the store.
 */
#include "handheld/dlpserver/CDeviceOpenDatabase.h"

#include <algorithm>

#include "handheld/dlpserver/DlpCallArgs.h"
#include "handheld/pdb/CPalmDatabaseReader.h"
#include "hotsync/dlp/CDlpSession.h"
#include "hotsync/dlp/DlpCalls.h"

namespace {

namespace E = DlpError;

// The record attributes a desktop may set; busy belongs to the handheld.
constexpr std::uint8_t kWritableAttributes =
    PalmRecAttr::kDeleted | PalmRecAttr::kDirty | PalmRecAttr::kSecret;
// Sizes of records, resources and blocks are 16-bit in Palm OS.
constexpr std::size_t kMaxEntryBytes = 0xffff;

// 65,535 bytes pass and 65,536 are refused.
void RequireEntrySize(const std::vector<std::uint8_t>& data) {
    if (data.size() > kMaxEntryBytes) {
        FailDlpCall(E::kLimitExceeded);
    }
}

} // namespace

// The initialisers after m_db read the moved-in database, so m_db has to stay the first member
// declared. A created database starts as changed, with no stored name and a stored size of 0,
// because the store holds nothing it would replace.
CDeviceOpenDatabase::CDeviceOpenDatabase(CPalmDatabase db, std::uint8_t mode, bool created,
                                         const CHandheldClock& clock)
    : m_db(std::move(db)), m_bMode(mode), m_clock(clock),
      m_strStoredName(created ? std::string() : m_db.m_strName), m_bChanged(created),
      m_qwBytes(FileSize(m_db)), m_qwStored(created ? 0 : m_qwBytes) {
    if (created) {
        m_db.m_dwCreationDate = m_db.m_dwModificationDate = m_clock.Now();
    }
}

// Counts a table entry as well as the data for each record or resource: two records of 10 and 20
// bytes add 30 bytes plus twice kRecordEntrySize.
std::uint64_t CDeviceOpenDatabase::FileSize(const CPalmDatabase& db) {
    std::uint64_t size =
        CPalmDatabaseReader::kHeaderSize + 2 + db.m_appInfo.size() + db.m_sortInfo.size();
    for (const CPalmRecord& record : db.m_records) {
        size += CPalmDatabaseReader::kRecordEntrySize + record.m_data.size();
    }
    for (const CPalmResource& resource : db.m_resources) {
        size += CPalmDatabaseReader::kResourceEntrySize + resource.m_data.size();
    }
    return size;
}

// The call fails when both sides are equal: records is true for a record call, which a resource
// database refuses, and false for a resource call, which a record database refuses.
void CDeviceOpenDatabase::RequireKind(bool records) const {
    if (m_db.IsResourceDatabase() == records) {
        FailDlpCall(E::kBadParameter);
    }
}

// Both the mode the desktop opened with and the database's own read-only state can forbid a
// change.
void CDeviceOpenDatabase::RequireWriteMode() const {
    if ((m_bMode & DlpOpenMode::kWrite) == 0 || m_db.IsReadOnly()) {
        FailDlpCall(E::kReadOnly);
    }
}

void CDeviceOpenDatabase::RequireWritable(bool records) const {
    RequireKind(records);
    RequireWriteMode();
}

// Called once the checks have passed, so a refused call leaves date and number alone.
void CDeviceOpenDatabase::Stamp() {
    m_bChanged = true;
    m_db.m_dwModificationDate = m_clock.Now();
    ++m_db.m_dwModificationNumber;
}

// A refusal is thrown out of fits before the size is taken over, so callers run this before they
// change an entry.
void CDeviceOpenDatabase::Grow(std::uint64_t newBytes, const FitCheck& fits) {
    fits(newBytes);
    m_qwBytes = newBytes;
}

std::size_t
CDeviceOpenDatabase::EraseRecords(const std::function<bool(const CPalmRecord&)>& matches) {
    std::vector<CPalmRecord>& records = m_db.m_records;
    // Counted before the erase, while the indexes still hold. With the cursor at 3 and records 0,
    // 2 and 4 matching, two lie before it, so it becomes 1, where old record 3 now stands. The
    // cursor is capped because Replace may have brought in a shorter list.
    const auto before = std::count_if(
        records.begin(), records.begin() + static_cast<long>(std::min(m_next, records.size())),
        matches);
    m_next -= std::min(m_next, static_cast<std::size_t>(before));
    const std::size_t erased = std::erase_if(records, matches);
    m_qwBytes = FileSize(m_db);
    return erased;
}

const CPalmRecord& CDeviceOpenDatabase::RecordAt(std::size_t index) const {
    RequireKind(true);
    if (index >= m_db.m_records.size()) {
        FailDlpCall(E::kNotFound);
    }
    return m_db.m_records[index];
}

// Id 0 stands for no record here, so it gives the record count, which RecordAt refuses as "not
// found".
std::size_t CDeviceOpenDatabase::IndexOf(std::uint32_t id) const {
    const CPalmRecord* record = id == 0 ? nullptr : m_db.FindRecord(id);
    return record == nullptr ? m_db.m_records.size()
                             : static_cast<std::size_t>(record - m_db.m_records.data());
}

std::size_t CDeviceOpenDatabase::ReadNext(const std::function<bool(const CPalmRecord&)>& passes) {
    RequireKind(true);
    const std::vector<CPalmRecord>& records = m_db.m_records;
    const auto start = records.begin() + static_cast<long>(std::min(m_next, records.size()));
    const auto found = std::find_if(start, records.end(), passes);
    if (found == records.end()) {
        // Further reads keep failing until the cursor is reset, though a record appended later is
        // still reached.
        m_next = records.size();
        FailDlpCall(E::kNotFound);
    }
    m_next = static_cast<std::size_t>(found - records.begin()) + 1;
    return m_next - 1;
}

std::uint32_t CDeviceOpenDatabase::WriteRecord(std::uint32_t id, std::uint8_t attributes,
                                               std::uint8_t category,
                                               std::vector<std::uint8_t> data,
                                               const FitCheck& fits) {
    RequireWritable(true);
    RequireEntrySize(data);
    // Bits above the 24 of an id are dropped before the lookup, so 0x01000000 counts as 0 and
    // makes a record with a new id.
    id &= kPalmUniqueIdMax;
    CPalmRecord* existing = id == 0 ? nullptr : m_db.FindRecord(id);
    // The entry limit concerns additions only; a record in a full database can still be rewritten.
    if (existing == nullptr && m_db.m_records.size() >= kPalmEntryMax) {
        FailDlpCall(E::kLimitExceeded);
    }
    // The size already includes the old data, so subtracting it first cannot go below zero: in a
    // database of 500 bytes, replacing 40 bytes with 100 asks for 560.
    Grow(existing != nullptr ? m_qwBytes - existing->m_data.size() + data.size()
                             : m_qwBytes + CPalmDatabaseReader::kRecordEntrySize + data.size(),
         fits);
    // Flags and category share one byte, and masking each part keeps them from spilling into the
    // other.
    const auto kept = static_cast<std::uint8_t>((attributes & kWritableAttributes) |
                                                (category & PalmRecAttr::kCategoryMask));
    Stamp();
    if (existing != nullptr) {
        existing->m_bAttributes = kept;
        existing->m_data = std::move(data);
        return id;
    }
    CPalmRecord record{kept, id, std::move(data)};
    if (record.m_dwUniqueId == 0) {
        record.m_dwUniqueId = m_db.NewUniqueId();
    }
    m_db.m_records.push_back(std::move(record));
    return m_db.m_records.back().m_dwUniqueId;
}

void CDeviceOpenDatabase::DeleteRecord(std::uint32_t id) {
    RequireWritable(true);
    // Id 0 matches nothing, so asking to delete it ends in "not found".
    if (EraseRecords([id](const CPalmRecord& r) { return id != 0 && r.m_dwUniqueId == id; }) == 0) {
        FailDlpCall(E::kNotFound);
    }
    Stamp();
}

void CDeviceOpenDatabase::DeleteAllRecords() {
    RequireWritable(true);
    EraseRecords([](const CPalmRecord&) { return true; });
    Stamp();
}

// A category without records is no error, and the database is stamped all the same.
void CDeviceOpenDatabase::DeleteCategory(std::uint8_t category) {
    RequireWritable(true);
    EraseRecords([category](const CPalmRecord& r) { return r.Category() == category; });
    Stamp();
}

void CDeviceOpenDatabase::MoveCategory(std::uint8_t from, std::uint8_t to) {
    RequireWritable(true);
    // A larger target would set flag bits beside the category in the attribute byte.
    if (from > PalmRecAttr::kCategoryMask || to > PalmRecAttr::kCategoryMask) {
        FailDlpCall(E::kBadParameter);
    }
    for (CPalmRecord& record : m_db.m_records) {
        if (record.Category() == from) {
            record.m_bAttributes = static_cast<std::uint8_t>(
                (record.m_bAttributes & ~PalmRecAttr::kCategoryMask) | to);
        }
    }
    Stamp();
}

// Marks the copy as changed without a new date or modification number. Setting the cursor to 0
// overrides the adjustment EraseRecords made.
void CDeviceOpenDatabase::CleanUp() {
    RequireWritable(true);
    if (EraseRecords([](const CPalmRecord& r) { return r.IsDeleted(); }) > 0) {
        m_bChanged = true;
    }
    m_next = 0;
}

void CDeviceOpenDatabase::ResetSyncFlags() {
    RequireWriteMode(); // a resource database has no records to reset
    for (CPalmRecord& record : m_db.m_records) {
        if (record.IsDirty()) {
            record.m_bAttributes &= static_cast<std::uint8_t>(~PalmRecAttr::kDirty);
            m_bChanged = true; // a database left as it was is not saved
        }
    }
    if ((m_db.m_wAttributes & PalmDbAttr::kAppInfoDirty) != 0) {
        m_db.m_wAttributes &= static_cast<std::uint16_t>(~PalmDbAttr::kAppInfoDirty);
        m_bChanged = true;
    }
    m_next = 0;
}

void CDeviceOpenDatabase::WriteResource(CPalmResource resource, const FitCheck& fits) {
    RequireWritable(false);
    RequireEntrySize(resource.m_data);
    std::vector<CPalmResource>& resources = m_db.m_resources;
    // Type and id together identify a resource; one that matches is replaced where it stands,
    // keeping its position. The iterator is used again after Grow and Stamp, which must leave the
    // list alone.
    const auto existing =
        std::find_if(resources.begin(), resources.end(), [&](const CPalmResource& r) {
            return r.m_dwType == resource.m_dwType && r.m_wId == resource.m_wId;
        });
    const bool replacing = existing != resources.end();
    if (!replacing && resources.size() >= kPalmEntryMax) {
        FailDlpCall(E::kLimitExceeded);
    }
    Grow(replacing ? m_qwBytes - existing->m_data.size() + resource.m_data.size()
                   : m_qwBytes + CPalmDatabaseReader::kResourceEntrySize + resource.m_data.size(),
         fits);
    Stamp();
    if (replacing) {
        *existing = std::move(resource);
    } else {
        resources.push_back(std::move(resource));
    }
}

void CDeviceOpenDatabase::DeleteResource(std::uint32_t type, std::uint16_t id) {
    RequireWritable(false);
    if (std::erase_if(m_db.m_resources, [&](const CPalmResource& r) {
            return r.m_dwType == type && r.m_wId == id;
        }) == 0) {
        FailDlpCall(E::kNotFound);
    }
    // Counted afresh, since the sizes of the erased resources are no longer at hand.
    m_qwBytes = FileSize(m_db);
    Stamp();
}

void CDeviceOpenDatabase::DeleteAllResources() {
    RequireWritable(false);
    m_db.m_resources.clear();
    m_qwBytes = FileSize(m_db);
    Stamp();
}

void CDeviceOpenDatabase::WriteBlock(bool sortBlock, std::vector<std::uint8_t> data,
                                     const FitCheck& fits) {
    RequireWriteMode(); // either kind of database has its blocks
    RequireEntrySize(data);
    std::vector<std::uint8_t>& block = sortBlock ? m_db.m_sortInfo : m_db.m_appInfo;
    // Empty data removes the block and shrinks the size by its old length.
    Grow(m_qwBytes - block.size() + data.size(), fits);
    block = std::move(data);
    Stamp();
}

// The size is not recounted and no stamp is made, so change has to keep to header fields and leave
// entries and blocks alone.
void CDeviceOpenDatabase::ChangeHeader(const std::function<void(CPalmDatabase&)>& change) {
    change(m_db);
    m_bChanged = true;
}

void CDeviceOpenDatabase::Saved() {
    // After a rename, the new name is the one the next save replaces.
    m_strStoredName = m_db.m_strName;
    m_bChanged = false;
    m_qwStored = m_qwBytes;
}

// The open mode stays too. The kept cursor may lie beyond the new list, which ReadNext and
// EraseRecords allow for by capping it.
void CDeviceOpenDatabase::Replace(CPalmDatabase db) {
    m_db = std::move(db);
    m_strStoredName = m_db.m_strName;
    m_bChanged = false;
    m_qwBytes = m_qwStored = FileSize(m_db);
}
