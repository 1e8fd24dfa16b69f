#include "handheld/app/COrvaneCatalog.h"

#include <algorithm>
#include <map>

#include "handheld/app/AppDatabases.h"
#include "palm/BigEndian.h"
#include "palm/CPalmFileError.h"

namespace {

COrvaneFileIndex::CFileKey FileOf(const COrvaneRecord& record) {
    return {record.m_wStorage, COrvaneCatalog::KeyOf(record)};
}

} // namespace

COrvaneCatalog::COrvaneCatalog(const IRamDatabases& ram) : m_ram(ram) {
    m_db = AppDatabases::LoadOrCreate(ram, OrvaneApp::kOrvaneDb, &m_bChanged);
}

void COrvaneCatalog::Save() {
    if (m_bChanged) {
        m_ram.Save(m_db);
        m_bChanged = false;
    }
}

const std::string& COrvaneCatalog::KeyOf(const COrvaneRecord& record) {
    return record.m_wStorage == 0 ? record.m_strName : record.m_strPath;
}

std::optional<COrvaneRecord> COrvaneCatalog::Decode(const CPalmRecord& record) const {
    ++m_decoded;
    try {
        return COrvaneRecord::Unpack(record.m_data, OrvaneApp::kOrvaneDb);
    } catch (const CPalmFileError&) {
        return std::nullopt; // damaged: no file matches it, so the next scan retires it
    }
}

void COrvaneCatalog::CIndexes::Set(std::uint32_t recordId, const COrvaneRecord& file) {
    m_files.Set(recordId, FileOf(file));
    if (file.m_wStorage == 0) {
        m_cardNames.Remove(recordId); // moved into RAM
    } else {
        m_cardNames.Set(recordId, {file.m_wStorage, file.m_strName});
    }
}

void COrvaneCatalog::CIndexes::Remove(std::uint32_t recordId) {
    m_files.Remove(recordId);
    m_cardNames.Remove(recordId);
}

const COrvaneCatalog::CIndexes& COrvaneCatalog::Indexes() const {
    if (!m_indexes) {
        m_indexes.emplace();
        for (const auto& [id, file] : Live()) {
            m_indexes->Set(id, file);
        }
    }
    return *m_indexes;
}

std::vector<COrvaneCatalog::CEntry> COrvaneCatalog::Live() const {
    std::vector<CEntry> entries;
    for (const CPalmRecord& record : m_db.m_records) {
        if (record.IsDeleted()) {
            continue;
        }
        if (std::optional<COrvaneRecord> file = Decode(record)) {
            entries.emplace_back(record.m_dwUniqueId, std::move(*file));
        }
    }
    return entries;
}

std::optional<COrvaneRecord> COrvaneCatalog::Get(std::uint32_t recordId) const {
    const CPalmRecord* record = m_db.FindRecord(recordId);
    if (record == nullptr || record->IsDeleted()) {
        return std::nullopt;
    }
    return Decode(*record);
}

std::optional<std::uint32_t>
COrvaneCatalog::FirstInRecordOrder(const std::vector<std::uint32_t>& ids) const {
    std::optional<std::uint32_t> first;
    const CPalmRecord* firstRecord = nullptr;
    for (const std::uint32_t id : ids) {
        const CPalmRecord* record = m_db.FindRecord(id);
        if (firstRecord == nullptr || record < firstRecord) {
            first = id;
            firstRecord = record;
        }
    }
    return first;
}

std::optional<std::uint32_t> COrvaneCatalog::FindFile(std::uint16_t storage,
                                                      const std::string& key) const {
    return FirstInRecordOrder(Indexes().m_files.RecordsOf({storage, key}));
}

std::optional<std::uint32_t> COrvaneCatalog::FindCardFileNamed(std::uint16_t storage,
                                                               const std::string& name) const {
    return FirstInRecordOrder(Indexes().m_cardNames.RecordsOf({storage, name}));
}

void COrvaneCatalog::Put(std::uint32_t recordId, const COrvaneRecord& file) {
    // A copy: MarkDeleted edits the index.
    const std::vector<std::uint32_t> others = Indexes().m_files.RecordsOf(FileOf(file));
    for (const std::uint32_t id : others) {
        if (id != recordId) {
            MarkDeleted(id);
        }
    }
    Store(recordId, file);
}

void COrvaneCatalog::Store(std::uint32_t recordId, const COrvaneRecord& file) {
    CPalmRecord* record = m_db.FindRecord(recordId);
    if (record == nullptr) {
        return;
    }
    std::vector<std::uint8_t> data = file.Pack();
    if (record->m_data != data || record->IsDeleted()) {
        record->m_data = std::move(data);
        record->m_bAttributes = PalmRecAttr::kDirty;
        m_bChanged = true;
    }
    if (!m_indexes) {
        return;
    }
    // As the record reads back: a name may have been cut to fit.
    if (const std::optional<COrvaneRecord> stored = Decode(*record)) {
        m_indexes->Set(recordId, *stored);
    } else {
        m_indexes->Remove(recordId);
    }
}

std::uint32_t COrvaneCatalog::NewRecord() {
    const std::uint32_t id = m_db.AddRecord({}, 0).m_dwUniqueId;
    m_db.FindRecord(id)->m_bAttributes = PalmRecAttr::kDeleted; // so Store always writes it
    return id;
}

namespace {

constexpr std::uint32_t kFingerprintMark = 0x4F566670; // 'OVfp'

std::vector<std::uint8_t> FingerprintBlock(std::uint64_t fingerprint, std::uint32_t records) {
    CBigEndianWriter block;
    block.WriteDword(kFingerprintMark);
    block.WriteDword(static_cast<std::uint32_t>(fingerprint >> 32));
    block.WriteDword(static_cast<std::uint32_t>(fingerprint));
    block.WriteDword(records);
    return block.Take();
}

} // namespace

void COrvaneCatalog::SetFingerprint(std::optional<std::uint64_t> fingerprint) {
    std::vector<std::uint8_t> block;
    if (fingerprint) {
        const auto live = std::count_if(m_db.m_records.begin(), m_db.m_records.end(),
                                        [](const CPalmRecord& r) { return !r.IsDeleted(); });
        block = FingerprintBlock(*fingerprint, static_cast<std::uint32_t>(live));
    }
    if (block != m_db.m_appInfo) {
        m_db.m_appInfo = std::move(block);
        m_bChanged = true;
    }
}

bool COrvaneCatalog::Lists(const CDatabaseSummary& summary, std::uint64_t fingerprint) {
    return !summary.m_appInfo.empty() &&
           summary.m_appInfo == FingerprintBlock(fingerprint, summary.m_dwEntryCount);
}

bool COrvaneCatalog::HasRoom() const {
    return m_db.m_records.size() < kPalmEntryMax;
}

std::optional<std::uint32_t> COrvaneCatalog::Add(const COrvaneRecord& file) {
    if (!HasRoom()) {
        return std::nullopt;
    }
    const std::uint32_t id = NewRecord();
    Put(id, file);
    return id;
}

void COrvaneCatalog::MarkDeleted(std::uint32_t recordId) {
    CPalmRecord* record = m_db.FindRecord(recordId);
    if (record != nullptr && !record->IsDeleted()) {
        // Deleted only: a conduit takes a record marked deleted and dirty for a changed one.
        record->m_bAttributes = PalmRecAttr::kDeleted;
        m_bChanged = true;
        if (m_indexes) {
            m_indexes->Remove(recordId);
        }
    }
}

void COrvaneCatalog::MarkModified(std::uint32_t recordId) {
    CPalmRecord* record = m_db.FindRecord(recordId);
    if (record != nullptr && !record->IsDeleted() && record->m_bAttributes != PalmRecAttr::kDirty) {
        record->m_bAttributes = PalmRecAttr::kDirty;
        m_bChanged = true;
    }
}

std::vector<COrvaneRecord> COrvaneCatalog::Reconcile(const std::vector<COrvaneRecord>& found) {
    std::map<std::pair<std::uint16_t, std::string>, CEntry> known;
    for (auto& entry : Live()) {
        const auto key = std::make_pair(entry.second.m_wStorage, KeyOf(entry.second));
        if (!known.emplace(key, entry).second) {
            MarkDeleted(entry.first); // a second record for one file
        }
    }
    for (const CPalmRecord& record : m_db.m_records) {
        if (!record.IsDeleted() && !Decode(record)) {
            MarkDeleted(record.m_dwUniqueId);
        }
    }
    std::vector<COrvaneRecord> leftOut;
    for (const COrvaneRecord& file : found) {
        const auto it = known.find({file.m_wStorage, KeyOf(file)});
        if (it == known.end()) {
            if (HasRoom()) {
                Store(NewRecord(), file);
            } else {
                leftOut.push_back(file);
            }
            continue;
        }
        COrvaneRecord merged = file;
        merged.m_dwEntryId = it->second.second.m_dwEntryId;
        merged.m_dwFolderId = it->second.second.m_dwFolderId;
        Store(it->second.first, merged);
        known.erase(it);
    }
    for (const auto& [key, entry] : known) {
        MarkDeleted(entry.first);
    }
    return leftOut;
}
