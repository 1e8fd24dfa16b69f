#include "handheld/syncmgr/COpenDatabase.h"

#include <cstring>
#include <stdexcept>

namespace {

// The record attribute bits a conduit may set; busy belongs to the handheld.
constexpr std::uint8_t kWritableFlags =
    PalmRecAttr::kDeleted | PalmRecAttr::kDirty | PalmRecAttr::kSecret;

bool IsModified(const CPalmRecord& record) {
    return (record.m_bAttributes & (PalmRecAttr::kDeleted | PalmRecAttr::kDirty)) != 0;
}

} // namespace

COpenDatabase::COpenDatabase(CPalmDatabase db, std::uint8_t mode)
    : m_db(std::move(db)), m_bMode(mode) {}

CPalmDatabase COpenDatabase::Committed(std::uint32_t now) {
    m_db.m_dwModificationDate = now;
    ++m_db.m_dwModificationNumber;
    m_bChanged = false;
    return m_db;
}

void COpenDatabase::Replace(CPalmDatabase db) {
    m_db = std::move(db);
    m_bChanged = false;
}

SyncResult COpenDatabase::CheckRecords() const {
    return m_db.IsResourceDatabase() ? kSyncErrBadArgument : kSyncOk;
}

SyncResult COpenDatabase::CheckWritable() const {
    if (SyncResult result = CheckRecords(); result != kSyncOk) {
        return result;
    }
    return m_db.IsReadOnly() || (m_bMode & kSyncModeWrite) == 0 ? kSyncErrReadOnly : kSyncOk;
}

SyncResult COpenDatabase::Fill(const CPalmRecord& record, std::size_t index,
                               SyncRecordBlock& block) {
    block.recordId = record.m_dwUniqueId;
    block.recordIndex = static_cast<std::uint16_t>(index);
    block.attributes = record.m_bAttributes & ~PalmRecAttr::kCategoryMask;
    block.category = record.Category();
    block.dataSize = static_cast<std::uint32_t>(record.m_data.size());
    if (record.m_data.empty()) {
        return kSyncOk;
    }
    if (block.buffer == nullptr || block.bufferCapacity < record.m_data.size()) {
        return kSyncErrBufferTooSmall;
    }
    std::memcpy(block.buffer, record.m_data.data(), record.m_data.size());
    return kSyncOk;
}

SyncResult COpenDatabase::ReadNextModified(SyncRecordBlock& block) {
    if (SyncResult result = CheckRecords(); result != kSyncOk) {
        return result;
    }
    for (; m_nextModified < m_db.m_records.size(); ++m_nextModified) {
        const CPalmRecord& record = m_db.m_records[m_nextModified];
        if (IsModified(record)) {
            const SyncResult result = Fill(record, m_nextModified, block);
            if (result == kSyncOk) {
                ++m_nextModified; // a record too large for the buffer can be asked for again
            }
            return result;
        }
    }
    return kSyncErrNotFound;
}

SyncResult COpenDatabase::ReadByIndex(SyncRecordBlock& block) const {
    if (SyncResult result = CheckRecords(); result != kSyncOk) {
        return result;
    }
    if (block.recordIndex >= m_db.m_records.size()) {
        return kSyncErrNotFound;
    }
    return Fill(m_db.m_records[block.recordIndex], block.recordIndex, block);
}

SyncResult COpenDatabase::Write(SyncRecordBlock& block) {
    if (SyncResult result = CheckWritable(); result != kSyncOk) {
        return result;
    }
    if (block.recordId > kPalmUniqueIdMax || block.category > PalmRecAttr::kCategoryMask ||
        block.dataSize > block.bufferCapacity || (block.dataSize > 0 && block.buffer == nullptr)) {
        return kSyncErrBadArgument;
    }
    const std::uint8_t attributes =
        static_cast<std::uint8_t>((block.attributes & kWritableFlags) | block.category);
    std::vector<std::uint8_t> data(block.buffer, block.buffer + block.dataSize);
    CPalmRecord* record = block.recordId == 0 ? nullptr : m_db.FindRecord(block.recordId);
    if (record == nullptr) {
        // A record id the handheld does not know (any more) is made with that id, as a new one.
        CPalmRecord added{attributes, block.recordId, std::move(data)};
        if (added.m_dwUniqueId == 0) {
            try {
                added.m_dwUniqueId = m_db.NewUniqueId();
            } catch (const std::length_error&) {
                return kSyncErrTooMany;
            }
        }
        m_db.m_records.push_back(std::move(added));
        record = &m_db.m_records.back();
    } else {
        record->m_bAttributes = attributes;
        record->m_data = std::move(data);
    }
    block.recordId = record->m_dwUniqueId;
    block.recordIndex = static_cast<std::uint16_t>(record - m_db.m_records.data());
    m_bChanged = true;
    return kSyncOk;
}

SyncResult COpenDatabase::Delete(const SyncRecordBlock& block) {
    if (SyncResult result = CheckWritable(); result != kSyncOk) {
        return result;
    }
    auto& records = m_db.m_records;
    const CPalmRecord* record = block.recordId == 0 ? nullptr : m_db.FindRecord(block.recordId);
    if (record == nullptr) {
        return kSyncErrNotFound;
    }
    const auto found = records.begin() + (record - records.data());
    if (static_cast<std::size_t>(found - records.begin()) < m_nextModified) {
        --m_nextModified; // the records after it move up by one
    }
    records.erase(found);
    m_bChanged = true;
    return kSyncOk;
}

SyncResult COpenDatabase::PurgeAll() {
    if (SyncResult result = CheckWritable(); result != kSyncOk) {
        return result;
    }
    m_bChanged = m_bChanged || !m_db.m_records.empty();
    m_db.m_records.clear();
    m_nextModified = 0;
    return kSyncOk;
}

SyncResult COpenDatabase::ResetSyncFlags() {
    if (SyncResult result = CheckWritable(); result != kSyncOk) {
        return result;
    }
    for (CPalmRecord& record : m_db.m_records) {
        m_bChanged = m_bChanged || record.IsDirty(); // a database left as it was is not saved
        record.m_bAttributes &= static_cast<std::uint8_t>(~PalmRecAttr::kDirty);
    }
    m_nextModified = 0;
    return kSyncOk;
}

SyncResult COpenDatabase::PurgeDeleted() {
    if (SyncResult result = CheckWritable(); result != kSyncOk) {
        return result;
    }
    if (std::erase_if(m_db.m_records, [](const CPalmRecord& r) { return r.IsDeleted(); }) > 0) {
        m_bChanged = true;
    }
    m_nextModified = 0;
    return kSyncOk;
}
