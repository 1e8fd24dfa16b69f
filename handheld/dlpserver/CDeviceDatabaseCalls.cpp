#include "handheld/dlpserver/CDeviceDatabaseCalls.h"

#include <algorithm>

#include "handheld/dlp/DlpCalls.h"
#include "handheld/pdb/CPalmDatabaseReader.h"
#include "handheld/pdb/PalmDatabaseFile.h"
#include "palm/CPalmFileError.h"

namespace {

namespace C = DlpCommand;
namespace E = DlpError;

// Databases one ReadDBList answer carries at most, as a handheld answers in batches.
constexpr std::size_t kListBatch = 32;
constexpr std::uint8_t kMoreFollow = 0x80;
// What the misc flags of a database's description say: it lives in RAM.
constexpr std::uint8_t kRamBased = 0x40;
// The attributes SetDBInfo may not change: they say where and what the database is.
constexpr std::uint16_t kFixedAttributes =
    PalmDbAttr::kOpen | PalmDbAttr::kReadOnly | PalmDbAttr::kResource;
// SetDBInfo's version that leaves the version as it is.
constexpr std::uint32_t kSameVersion = 0xffff;

std::uint8_t Handle(const CDlpFields& arg) {
    return static_cast<std::uint8_t>(arg.Number("handle"));
}

// The bytes from offset, at most maxLength of them.
std::vector<std::uint8_t> Slice(const std::vector<std::uint8_t>& data, std::uint32_t offset,
                                std::uint32_t maxLength) {
    if (offset >= data.size()) {
        return {};
    }
    const std::size_t count = std::min<std::size_t>(maxLength, data.size() - offset);
    return {data.begin() + offset, data.begin() + static_cast<long>(offset + count)};
}

// The size of the database's file, as its writer lays it out.
std::uint32_t FileSize(const CPalmDatabase& db) {
    std::size_t size =
        CPalmDatabaseReader::kHeaderSize + 2 + db.m_appInfo.size() + db.m_sortInfo.size();
    for (const CPalmRecord& record : db.m_records) {
        size += CPalmDatabaseReader::kRecordEntrySize + record.m_data.size();
    }
    for (const CPalmResource& resource : db.m_resources) {
        size += CPalmDatabaseReader::kResourceEntrySize + resource.m_data.size();
    }
    return static_cast<std::uint32_t>(size);
}

std::uint32_t LargestEntry(const CPalmDatabase& db) {
    std::size_t largest = 0;
    for (const CPalmRecord& record : db.m_records) {
        largest = std::max(largest, record.m_data.size());
    }
    for (const CPalmResource& resource : db.m_resources) {
        largest = std::max(largest, resource.m_data.size());
    }
    return static_cast<std::uint32_t>(largest);
}

SDlpResult Done() {
    return {};
}

void RequireRecords(const CPalmDatabase& db, bool records) {
    if (db.IsResourceDatabase() == records) {
        FailDlpCall(E::kBadParameter);
    }
}

bool Matches(std::uint32_t wanted, std::uint32_t code) {
    return wanted == 0 || wanted == code;
}

// A date SetDBInfo gives, or nothing when it leaves the date as it is (no date, or 1904).
std::optional<std::uint32_t> GivenDate(const CDlpFields& info, const char* field) {
    const std::uint32_t date = DlpDateToPalm(info.Bytes(field));
    return date == 0 ? std::nullopt : std::optional<std::uint32_t>(date);
}

// Sizes and indexes of records, resources and blocks are 16-bit in Palm OS.
constexpr std::size_t kMaxEntryBytes = 0xffff;
constexpr std::size_t kMaxEntries = 0xffff;

const std::vector<std::uint8_t>& EntryData(const CDlpFields& write) {
    const std::vector<std::uint8_t>& data = write.Bytes("data");
    if (data.size() > kMaxEntryBytes) {
        FailDlpCall(E::kLimitExceeded);
    }
    return data;
}

// The file size of a database after an entry of entryBytes (and its list entry, when new)
// takes the place of oldBytes.
std::uint64_t SizeAfter(std::uint64_t bytes, std::size_t oldBytes, std::size_t entryBytes,
                        std::size_t newListEntry) {
    return bytes - oldBytes + entryBytes + newListEntry;
}

} // namespace

CDlpFields CDeviceDatabaseCalls::DatabaseFields(const CPalmDatabase& db,
                                                std::uint16_t index) const {
    const bool open = IsOpen(db.m_strName);
    return CDlpFields()
        .SetNumber("miscFlags", db.IsReadOnly() ? 0 : kRamBased)
        .SetNumber("attributes", open ? db.m_wAttributes | PalmDbAttr::kOpen : db.m_wAttributes)
        .SetNumber("type", db.m_dwType)
        .SetNumber("creator", db.m_dwCreator)
        .SetNumber("version", db.m_wVersion)
        .SetNumber("modificationNumber", db.m_dwModificationNumber)
        .SetBytes("creationDate", PalmToDlpDate(db.m_dwCreationDate))
        .SetBytes("modificationDate", PalmToDlpDate(db.m_dwModificationDate))
        .SetBytes("backupDate", PalmToDlpDate(db.m_dwBackupDate))
        .SetNumber("index", index)
        .SetText("name", db.m_strName);
}

std::optional<SDlpResult> CDeviceDatabaseCalls::Answer(std::uint8_t command,
                                                       const DlpCallArgs& args) {
    switch (command) {
    case C::kReadDbList:
        return ReadDbList(args);
    case C::kOpenDb:
        return OpenDb(args);
    case C::kCreateDb:
        return CreateDb(args);
    case C::kCloseDb:
        return CloseDb(args);
    case C::kDeleteDb:
        return DeleteDb(args);
    case C::kFindDb:
        return FindDb(args);
    case C::kSetDbInfo:
        return SetDbInfo(args);
    case C::kReadAppBlock:
    case C::kReadSortBlock:
        return ReadBlock(args, command == C::kReadSortBlock);
    case C::kWriteAppBlock:
    case C::kWriteSortBlock:
        return WriteBlock(args, command == C::kWriteSortBlock);
    case C::kReadOpenDbInfo:
        return ReadOpenDbInfo(args);
    case C::kReadRecordIdList:
        return ReadRecordIdList(args);
    case C::kReadRecord:
        return ReadRecord(args);
    case C::kWriteRecord:
        return WriteRecord(args);
    case C::kDeleteRecord:
        return DeleteRecord(args);
    case C::kReadResource:
        return ReadResource(args);
    case C::kWriteResource:
        return WriteResource(args);
    default:
        return std::nullopt;
    }
}

const std::map<std::string, CPalmDatabase>& CDeviceDatabaseCalls::Databases() {
    if (!m_databases) {
        m_databases.emplace();
        for (const CRamDatabaseInfo& info : m_device.Ram().List()) {
            try {
                m_databases->emplace(info.m_strName, LoadPalmDatabaseFile(info.m_strHostPath));
            } catch (const CPalmFileError&) {
                // A file the store could list but not read again: left out, as List leaves
                // out damaged files.
            }
        }
    }
    return *m_databases;
}

const std::vector<const CPalmDatabase*>& CDeviceDatabaseCalls::Listing(bool rom) {
    auto found = m_listings.find(rom);
    if (found == m_listings.end()) {
        std::vector<const CPalmDatabase*> listing;
        for (const auto& [name, db] : Databases()) {
            if (db.IsReadOnly() == rom) {
                listing.push_back(&db);
            }
        }
        found = m_listings.emplace(rom, std::move(listing)).first;
    }
    return found->second;
}

void CDeviceDatabaseCalls::Forget() {
    m_listings.clear();
}

std::uint16_t CDeviceDatabaseCalls::DatabaseCount(bool rom) {
    return static_cast<std::uint16_t>(std::min<std::size_t>(Listing(rom).size(), 0xffff));
}

std::uint64_t CDeviceDatabaseCalls::DatabaseBytes(bool rom) {
    std::uint64_t bytes = 0;
    for (const CPalmDatabase* db : Listing(rom)) {
        bytes += FileSize(*db);
    }
    return bytes;
}

bool CDeviceDatabaseCalls::IsOpen(const std::string& name) const {
    return std::any_of(m_open.begin(), m_open.end(),
                       [&](const auto& entry) { return entry.second.m_db.m_strName == name; });
}

const CPalmDatabase* CDeviceDatabaseCalls::Find(const std::string& name) {
    const auto found = Databases().find(name);
    return found == Databases().end() ? nullptr : &found->second;
}

void CDeviceDatabaseCalls::Modified(SOpenDatabase& open) const {
    open.m_bChanged = true;
    open.m_db.m_dwModificationDate = m_clock.Now();
    ++open.m_db.m_dwModificationNumber;
}

void CDeviceDatabaseCalls::Recount(SOpenDatabase& open) const {
    open.m_qwBytes = FileSize(open.m_db);
}

CDeviceDatabaseCalls::SOpenDatabase& CDeviceDatabaseCalls::Open(const CDlpFields& arg) {
    const auto found = m_open.find(Handle(arg));
    if (found == m_open.end()) {
        FailDlpCall(E::kNotFound);
    }
    return found->second;
}

SDlpResult CDeviceDatabaseCalls::ReadDbList(const DlpCallArgs& args) {
    const CDlpFields& query = RequiredArg(args, DlpArg::kFirst);
    const std::uint32_t flags = query.Number("flags");
    const bool rom = (flags & DlpListFlags::kRom) != 0 && (flags & DlpListFlags::kRam) == 0;
    const std::vector<const CPalmDatabase*>& listing = Listing(rom);
    const std::size_t start = query.Number("startIndex");
    if (start >= listing.size()) {
        FailDlpCall(E::kNotFound);
    }
    const std::size_t batch = (flags & DlpListFlags::kMultiple) != 0 ? kListBatch : 1;
    const std::size_t end = std::min(listing.size(), start + batch);
    std::vector<CDlpFields> entries;
    for (std::size_t i = start; i < end; ++i) {
        entries.push_back(DatabaseFields(*listing[i], static_cast<std::uint16_t>(i)));
    }
    return FirstArgAnswer(CDlpFields()
                              .SetNumber("lastIndex", static_cast<std::uint32_t>(end - 1))
                              .SetNumber("flags", end < listing.size() ? kMoreFollow : 0)
                              .SetEntries("databases", std::move(entries)));
}

std::uint8_t CDeviceDatabaseCalls::NewHandle() {
    // Handles are one byte: they come round again, skipping 0 and those still open.
    if (m_open.size() >= 255) {
        FailDlpCall(E::kTooManyOpen);
    }
    while (m_bNextHandle == 0 || m_open.contains(m_bNextHandle)) {
        ++m_bNextHandle;
    }
    return m_bNextHandle++;
}

SDlpResult CDeviceDatabaseCalls::OpenDb(const DlpCallArgs& args) {
    const CDlpFields& query = RequiredArg(args, DlpArg::kFirst);
    const auto found = Databases().find(query.Text("name"));
    if (found == Databases().end()) {
        FailDlpCall(E::kNotFound);
    }
    if ((query.Number("mode") & DlpOpenMode::kWrite) != 0 && found->second.IsReadOnly()) {
        FailDlpCall(E::kReadOnly);
    }
    const std::uint8_t handle = NewHandle();
    const std::uint64_t bytes = FileSize(found->second);
    m_open[handle] = SOpenDatabase{found->second, found->first, false, bytes, bytes};
    return FirstArgAnswer(CDlpFields().SetNumber("handle", handle));
}

SDlpResult CDeviceDatabaseCalls::CreateDb(const DlpCallArgs& args) {
    const CDlpFields& query = RequiredArg(args, DlpArg::kFirst);
    CPalmDatabase db;
    db.m_strName = query.Text("name");
    if (db.m_strName.empty() || db.m_strName.size() > kPalmDbNameMax) {
        FailDlpCall(E::kBadParameter);
    }
    if (Databases().contains(db.m_strName)) {
        FailDlpCall(E::kAlreadyExists);
    }
    db.m_dwCreator = query.Number("creator");
    db.m_dwType = query.Number("type");
    db.m_wAttributes = static_cast<std::uint16_t>(query.Number("attributes") &
                                                  ~(PalmDbAttr::kOpen | PalmDbAttr::kReadOnly));
    db.m_wVersion = static_cast<std::uint16_t>(query.Number("version"));
    db.m_dwCreationDate = db.m_dwModificationDate = m_clock.Now();
    const std::uint8_t handle = NewHandle();
    const std::uint64_t bytes = FileSize(db);
    m_open[handle] = SOpenDatabase{std::move(db), {}, true, bytes, 0};
    return FirstArgAnswer(CDlpFields().SetNumber("handle", handle));
}

void CDeviceDatabaseCalls::Resize(SOpenDatabase& open, std::uint64_t newBytes) {
    const auto growth = [](const SOpenDatabase& db, std::uint64_t bytes) {
        return bytes > db.m_qwReplaced ? bytes - db.m_qwReplaced : 0;
    };
    std::uint64_t needed = growth(open, newBytes);
    for (const auto& [handle, other] : m_open) {
        if (&other != &open && other.m_bChanged) {
            needed += growth(other, other.m_qwBytes);
        }
    }
    if (needed > m_device.RamFreeBytes()) {
        FailDlpCall(E::kNotEnoughSpace);
    }
    open.m_qwBytes = newBytes;
}

void CDeviceDatabaseCalls::Save(const CPalmDatabase& db, const std::string& replacing) {
    const CPalmDatabase* old = Find(replacing.empty() ? db.m_strName : replacing);
    if (FileSize(db) > m_device.RamFreeBytes(old == nullptr ? 0 : FileSize(*old))) {
        FailDlpCall(E::kNotEnoughSpace);
    }
    try {
        m_device.Ram().Save(db);
    } catch (const CPalmFileError&) {
        FailDlpCall(E::kSystem);
    }
    if (!replacing.empty() && replacing != db.m_strName) {
        m_device.Ram().Remove(replacing); // renamed by SetDBInfo
        m_databases->erase(replacing);
    }
    (*m_databases)[db.m_strName] = db;
    Forget();
}

void CDeviceDatabaseCalls::Store(CPalmDatabase db) {
    db.m_dwModificationDate = m_clock.Now();
    if (db.m_dwCreationDate == 0) {
        db.m_dwCreationDate = db.m_dwModificationDate;
    }
    ++db.m_dwModificationNumber;
    Save(db, db.m_strName);
}

bool CDeviceDatabaseCalls::Holds(std::uint32_t type, std::uint32_t creator) {
    return std::any_of(Databases().begin(), Databases().end(), [&](const auto& entry) {
        return entry.second.m_dwType == type && entry.second.m_dwCreator == creator;
    });
}

void CDeviceDatabaseCalls::WriteBackOpen() {
    for (auto& [handle, open] : m_open) {
        if (open.m_bChanged) {
            Save(open.m_db, open.m_strStoredName);
            open.m_strStoredName = open.m_db.m_strName;
            open.m_qwReplaced = open.m_qwBytes;
            open.m_bChanged = false;
        }
    }
}

void CDeviceDatabaseCalls::Reload() {
    m_databases.reset();
    Forget();
    for (auto& [handle, open] : m_open) {
        if (const CPalmDatabase* db = Find(open.m_strStoredName)) {
            open.m_db = *db;
            open.m_qwBytes = open.m_qwReplaced = FileSize(*db);
        }
    }
}

void CDeviceDatabaseCalls::Close(std::uint8_t handle) {
    const SOpenDatabase open = std::move(m_open.at(handle));
    m_open.erase(handle);
    if (open.m_bChanged) {
        Save(open.m_db, open.m_strStoredName);
    }
}

SDlpResult CDeviceDatabaseCalls::CloseDb(const DlpCallArgs& args) {
    if (args.contains(DlpArg::kSecond)) {
        while (!m_open.empty()) {
            Close(m_open.begin()->first);
        }
        return Done();
    }
    const std::uint8_t handle = Handle(RequiredArg(args, DlpArg::kFirst));
    if (!m_open.contains(handle)) {
        FailDlpCall(E::kNotFound);
    }
    Close(handle);
    return Done();
}

SDlpResult CDeviceDatabaseCalls::DeleteDb(const DlpCallArgs& args) {
    const std::string& name = RequiredArg(args, DlpArg::kFirst).Text("name");
    const auto found = Databases().find(name);
    if (found == Databases().end()) {
        FailDlpCall(E::kNotFound);
    }
    if (found->second.IsReadOnly()) {
        FailDlpCall(E::kReadOnly);
    }
    for (const auto& [handle, open] : m_open) {
        if (open.m_db.m_strName == name) {
            FailDlpCall(E::kDatabaseOpen);
        }
    }
    if (!m_device.Ram().Remove(name)) {
        FailDlpCall(E::kSystem);
    }
    m_databases->erase(found);
    Forget();
    return Done();
}

SDlpResult CDeviceDatabaseCalls::FindDb(const DlpCallArgs& args) {
    const CPalmDatabase* db = nullptr;
    std::uint32_t options = 0;
    std::uint32_t openRef = 0;
    if (const auto byHandle = args.find(DlpArg::kSecond); byHandle != args.end()) {
        options = byHandle->second.Number("options");
        openRef = Handle(byHandle->second);
        db = &Open(byHandle->second).m_db;
    } else if (const auto byType = args.find(DlpArg::kThird); byType != args.end()) {
        options = byType->second.Number("options");
        db = FindByTypeAndCreator(byType->second);
    } else {
        const CDlpFields& byName = RequiredArg(args, DlpArg::kFirst);
        options = byName.Number("options");
        const auto found = Databases().find(byName.Text("name"));
        if (found == Databases().end()) {
            FailDlpCall(E::kNotFound);
        }
        db = &found->second;
    }
    SDlpResult result;
    if ((options & DlpFindOptions::kInfo) != 0) {
        result.m_args[DlpArg::kFirst] =
            CDlpFields().SetNumber("openRef", openRef).SetEntries("info", {DatabaseFields(*db, 0)});
    }
    if ((options & (DlpFindOptions::kSizes | DlpFindOptions::kMaxRecordSize)) != 0) {
        const std::uint32_t total = FileSize(*db);
        result.m_args[DlpArg::kSecond] =
            CDlpFields()
                .SetNumber("recordCount", static_cast<std::uint32_t>(db->EntryCount()))
                .SetNumber("totalBytes", total)
                .SetNumber("dataBytes", total - CPalmDatabaseReader::kHeaderSize)
                .SetNumber("appBlockSize", static_cast<std::uint32_t>(db->m_appInfo.size()))
                .SetNumber("sortBlockSize", static_cast<std::uint32_t>(db->m_sortInfo.size()))
                .SetNumber("maxRecordSize",
                           (options & DlpFindOptions::kMaxRecordSize) != 0 ? LargestEntry(*db) : 0);
    }
    return result;
}

const CPalmDatabase* CDeviceDatabaseCalls::FindByTypeAndCreator(const CDlpFields& query) {
    if ((query.Number("searchFlags") & DlpFindSearch::kNewSearch) != 0) {
        m_lastFound.reset();
    }
    const auto& databases = Databases();
    auto it = m_lastFound ? databases.upper_bound(*m_lastFound) : databases.begin();
    for (; it != databases.end(); ++it) {
        if (Matches(query.Number("type"), it->second.m_dwType) &&
            Matches(query.Number("creator"), it->second.m_dwCreator)) {
            m_lastFound = it->first;
            return &it->second;
        }
    }
    FailDlpCall(E::kNotFound);
}

SDlpResult CDeviceDatabaseCalls::SetDbInfo(const DlpCallArgs& args) {
    const CDlpFields& info = RequiredArg(args, DlpArg::kFirst);
    SOpenDatabase& open = Open(info);
    CPalmDatabase& db = open.m_db;
    const std::string& name = info.Text("name");
    if (!name.empty() && name != db.m_strName) {
        if (name.size() > kPalmDbNameMax) {
            FailDlpCall(E::kBadParameter);
        }
        if (Find(name) != nullptr || IsOpen(name)) {
            FailDlpCall(E::kAlreadyExists);
        }
        db.m_strName = name;
    }
    const auto clear = static_cast<std::uint16_t>(info.Number("clearFlags") & ~kFixedAttributes);
    const auto set = static_cast<std::uint16_t>(info.Number("setFlags") & ~kFixedAttributes);
    db.m_wAttributes = static_cast<std::uint16_t>((db.m_wAttributes & ~clear) | set);
    if (info.Number("version") != kSameVersion) {
        db.m_wVersion = static_cast<std::uint16_t>(info.Number("version"));
    }
    if (info.Number("type") != 0) {
        db.m_dwType = info.Number("type");
    }
    if (info.Number("creator") != 0) {
        db.m_dwCreator = info.Number("creator");
    }
    const std::pair<const char*, std::uint32_t CPalmDatabase::*> dates[] = {
        {"creationDate", &CPalmDatabase::m_dwCreationDate},
        {"modificationDate", &CPalmDatabase::m_dwModificationDate},
        {"backupDate", &CPalmDatabase::m_dwBackupDate}};
    for (const auto& [field, date] : dates) {
        if (const std::optional<std::uint32_t> given = GivenDate(info, field)) {
            db.*date = *given;
        }
    }
    open.m_bChanged = true;
    return Done();
}

SDlpResult CDeviceDatabaseCalls::ReadBlock(const DlpCallArgs& args, bool sortBlock) {
    const CDlpFields& query = RequiredArg(args, DlpArg::kFirst);
    const CPalmDatabase& db = Open(query).m_db;
    const std::vector<std::uint8_t>& block = sortBlock ? db.m_sortInfo : db.m_appInfo;
    if (block.empty()) {
        FailDlpCall(E::kNotFound);
    }
    std::vector<std::uint8_t> data = Slice(block, query.Number("offset"), query.Number("length"));
    const auto size = static_cast<std::uint32_t>(data.size());
    return FirstArgAnswer(
        CDlpFields().SetNumber("blockSize", size).SetBytes("data", std::move(data)));
}

SDlpResult CDeviceDatabaseCalls::WriteBlock(const DlpCallArgs& args, bool sortBlock) {
    const CDlpFields& write = RequiredArg(args, DlpArg::kFirst);
    SOpenDatabase& open = Open(write);
    const std::vector<std::uint8_t>& data = EntryData(write);
    std::vector<std::uint8_t>& block = sortBlock ? open.m_db.m_sortInfo : open.m_db.m_appInfo;
    Resize(open, SizeAfter(open.m_qwBytes, block.size(), data.size(), 0));
    block = data;
    Modified(open);
    return Done();
}

SDlpResult CDeviceDatabaseCalls::ReadOpenDbInfo(const DlpCallArgs& args) {
    const CPalmDatabase& db = Open(RequiredArg(args, DlpArg::kFirst)).m_db;
    return FirstArgAnswer(
        CDlpFields().SetNumber("recordCount", static_cast<std::uint32_t>(db.EntryCount())));
}

SDlpResult CDeviceDatabaseCalls::ReadRecordIdList(const DlpCallArgs& args) {
    const CDlpFields& query = RequiredArg(args, DlpArg::kFirst);
    const CPalmDatabase& db = Open(query).m_db;
    RequireRecords(db, true);
    std::vector<CDlpFields> ids;
    for (std::size_t i = query.Number("startIndex");
         i < db.m_records.size() && ids.size() < query.Number("maxCount"); ++i) {
        ids.push_back(CDlpFields().SetNumber("recordId", db.m_records[i].m_dwUniqueId));
    }
    return FirstArgAnswer(CDlpFields().SetEntries("ids", std::move(ids)));
}

SDlpResult CDeviceDatabaseCalls::ReadRecord(const DlpCallArgs& args) {
    const auto byIndex = args.find(DlpArg::kSecond);
    const CDlpFields& query =
        byIndex != args.end() ? byIndex->second : RequiredArg(args, DlpArg::kFirst);
    const CPalmDatabase& db = Open(query).m_db;
    RequireRecords(db, true);
    std::size_t index = 0;
    if (byIndex != args.end()) {
        index = query.Number("index");
    } else {
        const auto found =
            std::find_if(db.m_records.begin(), db.m_records.end(), [&](const CPalmRecord& record) {
                return record.m_dwUniqueId == query.Number("recordId");
            });
        index = static_cast<std::size_t>(found - db.m_records.begin());
    }
    if (index >= db.m_records.size()) {
        FailDlpCall(E::kNotFound);
    }
    const CPalmRecord& record = db.m_records[index];
    return FirstArgAnswer(RecordFields(
        record, index, Slice(record.m_data, query.Number("offset"), query.Number("maxLength"))));
}

SDlpResult CDeviceDatabaseCalls::WriteRecord(const DlpCallArgs& args) {
    const CDlpFields& write = RequiredArg(args, DlpArg::kFirst);
    SOpenDatabase& open = Open(write);
    CPalmDatabase& db = open.m_db;
    RequireRecords(db, true);
    const std::uint32_t id = write.Number("recordId") & kPalmUniqueIdMax;
    CPalmRecord record;
    record.m_bAttributes =
        static_cast<std::uint8_t>((write.Number("attributes") & ~PalmRecAttr::kCategoryMask) |
                                  (write.Number("category") & PalmRecAttr::kCategoryMask));
    record.m_data = EntryData(write);
    CPalmRecord* existing = id == 0 ? nullptr : db.FindRecord(id);
    if (existing == nullptr && db.m_records.size() >= kMaxEntries) {
        FailDlpCall(E::kLimitExceeded);
    }
    Resize(open,
           SizeAfter(open.m_qwBytes, existing ? existing->m_data.size() : 0, record.m_data.size(),
                     existing ? 0 : CPalmDatabaseReader::kRecordEntrySize));
    record.m_dwUniqueId = id == 0 ? db.NewUniqueId() : id;
    const std::uint32_t written = record.m_dwUniqueId;
    if (existing != nullptr) {
        *existing = std::move(record);
    } else {
        db.m_records.push_back(std::move(record));
    }
    Modified(open);
    return FirstArgAnswer(CDlpFields().SetNumber("recordId", written));
}

SDlpResult CDeviceDatabaseCalls::DeleteRecord(const DlpCallArgs& args) {
    const CDlpFields& query = RequiredArg(args, DlpArg::kFirst);
    SOpenDatabase& open = Open(query);
    std::vector<CPalmRecord>& records = open.m_db.m_records;
    RequireRecords(open.m_db, true);
    const std::uint32_t flags = query.Number("flags");
    if ((flags & DlpDeleteFlags::kAll) != 0) {
        records.clear();
    } else if ((flags & DlpDeleteFlags::kCategory) != 0) {
        // The category is the low byte of the record id's place.
        const std::uint32_t category = query.Number("recordId") & PalmRecAttr::kCategoryMask;
        std::erase_if(records, [&](const CPalmRecord& r) { return r.Category() == category; });
    } else {
        const auto erased = std::erase_if(records, [&](const CPalmRecord& record) {
            return record.m_dwUniqueId == query.Number("recordId");
        });
        if (erased == 0) {
            FailDlpCall(E::kNotFound);
        }
    }
    Recount(open);
    Modified(open);
    return Done();
}

SDlpResult CDeviceDatabaseCalls::ReadResource(const DlpCallArgs& args) {
    const auto byType = args.find(DlpArg::kSecond);
    const CDlpFields& query =
        byType != args.end() ? byType->second : RequiredArg(args, DlpArg::kFirst);
    const CPalmDatabase& db = Open(query).m_db;
    RequireRecords(db, false);
    std::size_t index = 0;
    if (byType != args.end()) {
        const auto found =
            std::find_if(db.m_resources.begin(), db.m_resources.end(), [&](const CPalmResource& r) {
                return r.m_dwType == query.Number("type") && r.m_wId == query.Number("id");
            });
        index = static_cast<std::size_t>(found - db.m_resources.begin());
    } else {
        index = query.Number("index");
    }
    if (index >= db.m_resources.size()) {
        FailDlpCall(E::kNotFound);
    }
    const CPalmResource& resource = db.m_resources[index];
    return FirstArgAnswer(CDlpFields()
                              .SetNumber("type", resource.m_dwType)
                              .SetNumber("id", resource.m_wId)
                              .SetNumber("index", static_cast<std::uint32_t>(index))
                              .SetNumber("size", static_cast<std::uint32_t>(resource.m_data.size()))
                              .SetBytes("data", Slice(resource.m_data, query.Number("offset"),
                                                      query.Number("maxLength"))));
}

SDlpResult CDeviceDatabaseCalls::WriteResource(const DlpCallArgs& args) {
    const CDlpFields& write = RequiredArg(args, DlpArg::kFirst);
    SOpenDatabase& open = Open(write);
    CPalmDatabase& db = open.m_db;
    RequireRecords(db, false);
    CPalmResource resource;
    resource.m_dwType = write.Number("type");
    resource.m_wId = static_cast<std::uint16_t>(write.Number("id"));
    resource.m_data = EntryData(write);
    const auto existing =
        std::find_if(db.m_resources.begin(), db.m_resources.end(), [&](const CPalmResource& r) {
            return r.m_dwType == resource.m_dwType && r.m_wId == resource.m_wId;
        });
    const bool replacing = existing != db.m_resources.end();
    if (!replacing && db.m_resources.size() >= kMaxEntries) {
        FailDlpCall(E::kLimitExceeded);
    }
    Resize(open, SizeAfter(open.m_qwBytes, replacing ? existing->m_data.size() : 0,
                           resource.m_data.size(),
                           replacing ? 0 : CPalmDatabaseReader::kResourceEntrySize));
    if (replacing) {
        *existing = std::move(resource);
    } else {
        db.m_resources.push_back(std::move(resource));
    }
    Modified(open);
    return Done();
}
