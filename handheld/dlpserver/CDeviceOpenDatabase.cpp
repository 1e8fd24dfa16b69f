#include "handheld/dlpserver/CDeviceOpenDatabase.h"

#include <algorithm>
#include <stdexcept>

#include "handheld/dlp/CDlpSession.h"
#include "handheld/dlp/DlpCalls.h"
#include "handheld/dlpserver/DlpCallArgs.h"
#include "handheld/pdb/CPalmDatabaseReader.h"

namespace {

namespace E = DlpError;

// The record attributes a desktop may set; busy belongs to the handheld.
constexpr std::uint8_t kWritableAttributes =
    PalmRecAttr::kDeleted | PalmRecAttr::kDirty | PalmRecAttr::kSecret;
// Sizes of records, resources and blocks are 16-bit in Palm OS.
constexpr std::size_t kMaxEntryBytes = 0xffff;

bool IsModified(const CPalmRecord& record) {
    return (record.m_bAttributes & (PalmRecAttr::kDeleted | PalmRecAttr::kDirty)) != 0;
}

void RequireEntrySize(const std::vector<std::uint8_t>& data) {
    if (data.size() > kMaxEntryBytes) {
        FailDlpCall(E::kLimitExceeded);
    }
}

} // namespace

CDeviceOpenDatabase::CDeviceOpenDatabase(CPalmDatabase db, std::uint8_t mode, bool created)
    : m_db(std::move(db)), m_bMode(mode), m_bChanged(created), m_bNew(created),
      m_qwBytes(FileSize(m_db)), m_qwStored(created ? 0 : m_qwBytes) {}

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

void CDeviceOpenDatabase::RequireKind(bool records) const {
    if (m_db.IsResourceDatabase() == records) {
        FailDlpCall(E::kBadParameter);
    }
}

void CDeviceOpenDatabase::RequireWriteMode() const {
    if ((m_bMode & DlpOpenMode::kWrite) == 0 || m_db.IsReadOnly()) {
        FailDlpCall(E::kReadOnly);
    }
}

void CDeviceOpenDatabase::RequireWritable(bool records) const {
    RequireKind(records);
    RequireWriteMode();
}

void CDeviceOpenDatabase::Grow(std::uint64_t newBytes, const FitCheck& fits) {
    fits(newBytes);
    m_qwBytes = newBytes;
    m_bChanged = true;
}

std::size_t CDeviceOpenDatabase::ReadNextModified() {
    RequireKind(true);
    const std::vector<CPalmRecord>& records = m_db.m_records;
    while (m_nextModified < records.size() && !IsModified(records[m_nextModified])) {
        ++m_nextModified;
    }
    if (m_nextModified >= records.size()) {
        FailDlpCall(E::kNotFound);
    }
    return m_nextModified++;
}

const CPalmRecord& CDeviceOpenDatabase::RecordAt(std::size_t index) const {
    RequireKind(true);
    if (index >= m_db.m_records.size()) {
        FailDlpCall(E::kNotFound);
    }
    return m_db.m_records[index];
}

std::uint32_t CDeviceOpenDatabase::WriteRecord(std::uint32_t id, std::uint8_t attributes,
                                               std::uint8_t category,
                                               std::vector<std::uint8_t> data,
                                               const FitCheck& fits) {
    RequireWritable(true);
    RequireEntrySize(data);
    if (id > kPalmUniqueIdMax) {
        FailDlpCall(E::kBadParameter);
    }
    CPalmRecord* existing = id == 0 ? nullptr : m_db.FindRecord(id);
    if (existing == nullptr && m_db.m_records.size() >= kPalmEntryMax) {
        FailDlpCall(E::kLimitExceeded);
    }
    Grow(existing != nullptr ? m_qwBytes - existing->m_data.size() + data.size()
                             : m_qwBytes + CPalmDatabaseReader::kRecordEntrySize + data.size(),
         fits);
    const auto kept = static_cast<std::uint8_t>((attributes & kWritableAttributes) |
                                                (category & PalmRecAttr::kCategoryMask));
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
    std::vector<CPalmRecord>& records = m_db.m_records;
    const CPalmRecord* record = id == 0 ? nullptr : m_db.FindRecord(id);
    if (record == nullptr) {
        FailDlpCall(E::kNotFound);
    }
    const auto index = static_cast<std::size_t>(record - records.data());
    if (index < m_nextModified) {
        --m_nextModified; // the records after it move up by one
    }
    m_qwBytes -= CPalmDatabaseReader::kRecordEntrySize + record->m_data.size();
    records.erase(records.begin() + static_cast<std::ptrdiff_t>(index));
    m_bChanged = true;
}

void CDeviceOpenDatabase::DeleteAllRecords() {
    RequireWritable(true);
    m_bChanged = m_bChanged || !m_db.m_records.empty();
    m_db.m_records.clear();
    m_qwBytes = FileSize(m_db);
    m_nextModified = 0;
}

void CDeviceOpenDatabase::ResetSyncFlags() {
    RequireWriteMode(); // a resource database has no records to reset
    for (CPalmRecord& record : m_db.m_records) {
        m_bChanged = m_bChanged || record.IsDirty(); // a database left as it was is not saved
        record.m_bAttributes &= static_cast<std::uint8_t>(~PalmRecAttr::kDirty);
    }
    m_nextModified = 0;
}

void CDeviceOpenDatabase::CleanUp() {
    RequireWriteMode();
    if (std::erase_if(m_db.m_records, [](const CPalmRecord& r) { return r.IsDeleted(); }) > 0) {
        m_bChanged = true;
        m_qwBytes = FileSize(m_db);
    }
    m_nextModified = 0;
}

void CDeviceOpenDatabase::WriteResource(CPalmResource resource, const FitCheck& fits) {
    RequireWritable(false);
    RequireEntrySize(resource.m_data);
    std::vector<CPalmResource>& resources = m_db.m_resources;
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
    if (replacing) {
        *existing = std::move(resource);
    } else {
        resources.push_back(std::move(resource));
    }
}

void CDeviceOpenDatabase::WriteBlock(bool sortBlock, std::vector<std::uint8_t> data,
                                     const FitCheck& fits) {
    RequireWriteMode(); // either kind of database has its blocks
    RequireEntrySize(data);
    std::vector<std::uint8_t>& block = sortBlock ? m_db.m_sortInfo : m_db.m_appInfo;
    Grow(m_qwBytes - block.size() + data.size(), fits);
    block = std::move(data);
}

const CPalmDatabase& CDeviceOpenDatabase::Committed(std::uint32_t now) {
    if (m_bChanged) {
        m_db.m_dwModificationDate = now;
        ++m_db.m_dwModificationNumber;
        if (m_bNew) {
            m_db.m_dwCreationDate = now;
        }
    }
    return m_db;
}

void CDeviceOpenDatabase::Saved() {
    m_bChanged = false;
    m_bNew = false;
    m_qwStored = m_qwBytes;
}

void CDeviceOpenDatabase::Replace(CPalmDatabase db) {
    m_db = std::move(db);
    m_bChanged = false;
    m_bNew = false;
    m_qwBytes = m_qwStored = FileSize(m_db);
}
