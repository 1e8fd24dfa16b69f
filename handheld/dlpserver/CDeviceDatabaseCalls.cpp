#include "handheld/dlpserver/CDeviceDatabaseCalls.h"

#include <algorithm>

#include "handheld/pdb/CPalmDatabaseReader.h"
#include "hotsync/dlp/DlpCalls.h"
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

bool Matches(std::uint32_t wanted, std::uint32_t code) {
    return wanted == 0 || wanted == code;
}

// A date SetDBInfo gives, or nothing when it leaves the date as it is (no date, or 1904).
std::optional<std::uint32_t> GivenDate(const CDlpFields& info, const char* field) {
    const std::uint32_t date = DlpDateToPalm(info.Bytes(field));
    return date == 0 ? std::nullopt : std::optional<std::uint32_t>(date);
}

CRamDatabaseInfo InfoOf(const CPalmDatabase& db) {
    return CRamStore::Describe(db, {}, CDeviceOpenDatabase::FileSize(db));
}

} // namespace

CDlpFields CDeviceDatabaseCalls::DatabaseFields(const CRamDatabaseInfo& info,
                                                std::uint16_t index) const {
    const bool open = IsOpen(info.m_strName);
    return CDlpFields()
        .SetNumber("miscFlags", info.IsReadOnly() ? 0 : kRamBased)
        .SetNumber("attributes", open ? info.m_wAttributes | PalmDbAttr::kOpen : info.m_wAttributes)
        .SetNumber("type", info.m_dwType)
        .SetNumber("creator", info.m_dwCreator)
        .SetNumber("version", info.m_wVersion)
        .SetNumber("modificationNumber", info.m_dwModificationNumber)
        .SetBytes("creationDate", PalmToDlpDate(info.m_dwCreationDate))
        .SetBytes("modificationDate", PalmToDlpDate(info.m_dwModificationDate))
        .SetBytes("backupDate", PalmToDlpDate(info.m_dwBackupDate))
        .SetNumber("index", index)
        .SetText("name", info.m_strName);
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

const std::vector<CRamDatabaseInfo>& CDeviceDatabaseCalls::Listing(EPlace place) {
    // A held device's store tells when its databases changed; another is listed every time.
    const std::uint64_t generation = m_device.Ram().Generation();
    SListing& listing = m_listings[place];
    if (!m_device.IsHeld() || listing.m_qwGeneration != generation) {
        listing.m_infos = m_device.Ram().List();
        if (place != EPlace::Both) {
            std::erase_if(listing.m_infos, [&](const CRamDatabaseInfo& info) {
                return info.IsReadOnly() != (place == EPlace::Rom);
            });
        }
        listing.m_qwGeneration = generation;
    }
    return listing.m_infos;
}

std::uint16_t CDeviceDatabaseCalls::DatabaseCount(bool rom) {
    return static_cast<std::uint16_t>(
        std::min<std::size_t>(Listing(rom ? EPlace::Rom : EPlace::Ram).size(), 0xffff));
}

std::uint64_t CDeviceDatabaseCalls::DatabaseBytes(bool rom) {
    std::uint64_t bytes = 0;
    for (const CRamDatabaseInfo& info : Listing(rom ? EPlace::Rom : EPlace::Ram)) {
        bytes += info.m_qwSize;
    }
    return bytes;
}

bool CDeviceDatabaseCalls::IsOpen(const std::string& name) const {
    return std::any_of(m_open.begin(), m_open.end(),
                       [&](const auto& entry) { return entry.second.Name() == name; });
}

std::optional<CPalmDatabase> CDeviceDatabaseCalls::Find(const std::string& name) {
    try {
        return m_device.Ram().Load(name);
    } catch (const CPalmFileError&) {
        return std::nullopt; // damaged: left out, as the listing leaves it out
    }
}

bool CDeviceDatabaseCalls::Holds(std::uint32_t type, std::uint32_t creator) {
    return m_device.Ram().Holds(type, creator);
}

CDeviceOpenDatabase& CDeviceDatabaseCalls::Open(const CDlpFields& arg) {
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
    const std::vector<CRamDatabaseInfo>& listing = Listing(rom ? EPlace::Rom : EPlace::Ram);
    const std::size_t start = query.Number("startIndex");
    if (start >= listing.size()) {
        FailDlpCall(E::kNotFound);
    }
    const std::size_t batch = (flags & DlpListFlags::kMultiple) != 0 ? kListBatch : 1;
    const std::size_t end = std::min(listing.size(), start + batch);
    std::vector<CDlpFields> entries;
    for (std::size_t i = start; i < end; ++i) {
        entries.push_back(DatabaseFields(listing[i], static_cast<std::uint16_t>(i)));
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
    std::optional<CPalmDatabase> db = Find(query.Text("name"));
    if (!db) {
        FailDlpCall(E::kNotFound);
    }
    const auto mode = static_cast<std::uint8_t>(query.Number("mode"));
    if ((mode & DlpOpenMode::kWrite) != 0 && db->IsReadOnly()) {
        FailDlpCall(E::kReadOnly);
    }
    const std::uint8_t handle = NewHandle();
    m_open.emplace(handle, CDeviceOpenDatabase(std::move(*db), mode, false, m_clock));
    return FirstArgAnswer(CDlpFields().SetNumber("handle", handle));
}

SDlpResult CDeviceDatabaseCalls::CreateDb(const DlpCallArgs& args) {
    const CDlpFields& query = RequiredArg(args, DlpArg::kFirst);
    CPalmDatabase db;
    db.m_strName = query.Text("name");
    if (db.m_strName.empty() || db.m_strName.size() > kPalmDbNameMax) {
        FailDlpCall(E::kBadParameter);
    }
    if (IsOpen(db.m_strName) || m_device.Ram().Find(db.m_strName)) {
        FailDlpCall(E::kAlreadyExists);
    }
    db.m_dwCreator = query.Number("creator");
    db.m_dwType = query.Number("type");
    db.m_wAttributes = static_cast<std::uint16_t>(query.Number("attributes") &
                                                  ~(PalmDbAttr::kOpen | PalmDbAttr::kReadOnly));
    db.m_wVersion = static_cast<std::uint16_t>(query.Number("version"));
    const std::uint8_t handle = NewHandle();
    m_open.emplace(handle,
                   CDeviceOpenDatabase(std::move(db), DlpOpenMode::kRead | DlpOpenMode::kWrite,
                                       true, m_clock));
    return FirstArgAnswer(CDlpFields().SetNumber("handle", handle));
}

CDeviceOpenDatabase::FitCheck CDeviceDatabaseCalls::RoomFor(const CDeviceOpenDatabase& db) const {
    return [this, &db](std::uint64_t newBytes) {
        const auto growth = [](const CDeviceOpenDatabase& open, std::uint64_t bytes) {
            return bytes > open.StoredBytes() ? bytes - open.StoredBytes() : 0;
        };
        std::uint64_t needed = growth(db, newBytes);
        for (const auto& [handle, other] : m_open) {
            if (&other != &db && other.IsChanged()) {
                needed += growth(other, other.Bytes());
            }
        }
        if (needed > m_device.RamFreeBytes()) {
            FailDlpCall(E::kNotEnoughSpace);
        }
    };
}

void CDeviceDatabaseCalls::Save(const CPalmDatabase& db, const std::string& replacing) {
    const std::optional<CRamDatabaseInfo> old =
        m_device.Ram().Find(replacing.empty() ? db.m_strName : replacing);
    if (CDeviceOpenDatabase::FileSize(db) > m_device.RamFreeBytes(old ? old->m_qwSize : 0)) {
        FailDlpCall(E::kNotEnoughSpace);
    }
    try {
        m_device.Ram().Save(db);
    } catch (const CPalmFileError& error) {
        NoteWriteFailure(error.what());
        FailDlpCall(E::kSystem);
    }
    if (!replacing.empty() && replacing != db.m_strName) {
        m_device.Ram().Remove(replacing); // renamed by SetDBInfo
    }
}

void CDeviceDatabaseCalls::Store(CPalmDatabase db) {
    db.m_dwModificationDate = m_clock.Now();
    if (db.m_dwCreationDate == 0) {
        db.m_dwCreationDate = db.m_dwModificationDate;
    }
    ++db.m_dwModificationNumber;
    Save(db, db.m_strName);
}

void CDeviceDatabaseCalls::SaveOpen() {
    for (auto& [handle, open] : m_open) {
        if (open.IsChanged()) {
            Save(open.Database(), open.StoredName());
            open.Saved();
        }
    }
}

void CDeviceDatabaseCalls::ReloadOpen() {
    for (auto& [handle, open] : m_open) {
        if (std::optional<CPalmDatabase> now = Find(open.StoredName())) {
            open.Replace(std::move(*now));
        }
    }
}

void CDeviceDatabaseCalls::Close(std::uint8_t handle) {
    const auto found = m_open.find(handle);
    CDeviceOpenDatabase open = std::move(found->second);
    m_open.erase(found); // closed whatever comes of saving it
    if (open.IsChanged()) {
        Save(open.Database(), open.StoredName());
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
    const std::optional<CRamDatabaseInfo> info = m_device.Ram().Find(name);
    if (!info) {
        FailDlpCall(E::kNotFound);
    }
    if (info->IsReadOnly()) {
        FailDlpCall(E::kReadOnly);
    }
    if (IsOpen(name)) {
        FailDlpCall(E::kDatabaseOpen);
    }
    if (!m_device.Ram().Remove(name)) {
        NoteWriteFailure(info->m_strHostPath + ": cannot be deleted");
        FailDlpCall(E::kSystem);
    }
    return Done();
}

SDlpResult CDeviceDatabaseCalls::FindDb(const DlpCallArgs& args) {
    std::optional<CPalmDatabase> loaded;
    const CPalmDatabase* db = nullptr;
    std::optional<CRamDatabaseInfo> info;
    std::uint32_t options = 0;
    std::uint32_t openRef = 0;
    if (const auto byHandle = args.find(DlpArg::kSecond); byHandle != args.end()) {
        options = byHandle->second.Number("options");
        openRef = Handle(byHandle->second);
        db = &Open(byHandle->second).Database();
        info = InfoOf(*db);
    } else if (const auto byType = args.find(DlpArg::kThird); byType != args.end()) {
        options = byType->second.Number("options");
        info = FindByTypeAndCreator(byType->second);
    } else {
        const CDlpFields& byName = RequiredArg(args, DlpArg::kFirst);
        options = byName.Number("options");
        info = m_device.Ram().Find(byName.Text("name"));
        if (!info) {
            FailDlpCall(E::kNotFound);
        }
    }
    SDlpResult result;
    if ((options & DlpFindOptions::kInfo) != 0) {
        result.m_args[DlpArg::kFirst] = CDlpFields()
                                            .SetNumber("openRef", openRef)
                                            .SetEntries("info", {DatabaseFields(*info, 0)});
    }
    if ((options & (DlpFindOptions::kSizes | DlpFindOptions::kMaxRecordSize)) != 0) {
        if (db == nullptr) {
            loaded = Find(info->m_strName);
            if (!loaded) {
                FailDlpCall(E::kSystem);
            }
            db = &*loaded;
        }
        const auto total = static_cast<std::uint32_t>(CDeviceOpenDatabase::FileSize(*db));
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

CRamDatabaseInfo CDeviceDatabaseCalls::FindByTypeAndCreator(const CDlpFields& query) {
    if ((query.Number("searchFlags") & DlpFindSearch::kNewSearch) != 0) {
        m_lastFound.reset();
    }
    const std::vector<CRamDatabaseInfo>& all = Listing(EPlace::Both);
    auto it = m_lastFound
                  ? std::upper_bound(all.begin(), all.end(), *m_lastFound,
                                     [](const std::string& name, const CRamDatabaseInfo& info) {
                                         return name < info.m_strName;
                                     })
                  : all.begin();
    for (; it != all.end(); ++it) {
        if (Matches(query.Number("type"), it->m_dwType) &&
            Matches(query.Number("creator"), it->m_dwCreator)) {
            m_lastFound = it->m_strName;
            return *it;
        }
    }
    FailDlpCall(E::kNotFound);
}

SDlpResult CDeviceDatabaseCalls::SetDbInfo(const DlpCallArgs& args) {
    const CDlpFields& info = RequiredArg(args, DlpArg::kFirst);
    CDeviceOpenDatabase& open = Open(info);
    const std::string& name = info.Text("name");
    if (!name.empty() && name != open.Name()) {
        if (name.size() > kPalmDbNameMax) {
            FailDlpCall(E::kBadParameter);
        }
        if (m_device.Ram().Find(name) || IsOpen(name)) {
            FailDlpCall(E::kAlreadyExists);
        }
    }
    open.ChangeHeader([&](CPalmDatabase& db) {
        if (!name.empty()) {
            db.m_strName = name;
        }
        const auto clear =
            static_cast<std::uint16_t>(info.Number("clearFlags") & ~kFixedAttributes);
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
    });
    return Done();
}

SDlpResult CDeviceDatabaseCalls::ReadBlock(const DlpCallArgs& args, bool sortBlock) {
    const CDlpFields& query = RequiredArg(args, DlpArg::kFirst);
    const CPalmDatabase& db = Open(query).Database();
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
    CDeviceOpenDatabase& open = Open(write);
    open.WriteBlock(sortBlock, write.Bytes("data"), RoomFor(open));
    return Done();
}

SDlpResult CDeviceDatabaseCalls::ReadOpenDbInfo(const DlpCallArgs& args) {
    const CPalmDatabase& db = Open(RequiredArg(args, DlpArg::kFirst)).Database();
    return FirstArgAnswer(
        CDlpFields().SetNumber("recordCount", static_cast<std::uint32_t>(db.EntryCount())));
}

SDlpResult CDeviceDatabaseCalls::ReadRecordIdList(const DlpCallArgs& args) {
    const CDlpFields& query = RequiredArg(args, DlpArg::kFirst);
    const CPalmDatabase& db = Open(query).Database();
    if (db.IsResourceDatabase()) {
        FailDlpCall(E::kBadParameter);
    }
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
    const CDeviceOpenDatabase& open = Open(query);
    const std::size_t index =
        byIndex != args.end() ? query.Number("index") : open.IndexOf(query.Number("recordId"));
    const CPalmRecord& record = open.RecordAt(index);
    return FirstArgAnswer(RecordFields(
        record, index, Slice(record.m_data, query.Number("offset"), query.Number("maxLength"))));
}

SDlpResult CDeviceDatabaseCalls::WriteRecord(const DlpCallArgs& args) {
    const CDlpFields& write = RequiredArg(args, DlpArg::kFirst);
    CDeviceOpenDatabase& open = Open(write);
    const std::uint32_t id = open.WriteRecord(
        write.Number("recordId"), static_cast<std::uint8_t>(write.Number("attributes")),
        static_cast<std::uint8_t>(write.Number("category")), write.Bytes("data"), RoomFor(open));
    return FirstArgAnswer(CDlpFields().SetNumber("recordId", id));
}

SDlpResult CDeviceDatabaseCalls::DeleteRecord(const DlpCallArgs& args) {
    const CDlpFields& query = RequiredArg(args, DlpArg::kFirst);
    CDeviceOpenDatabase& open = Open(query);
    const std::uint32_t flags = query.Number("flags");
    if ((flags & DlpDeleteFlags::kAll) != 0) {
        open.DeleteAllRecords();
    } else if ((flags & DlpDeleteFlags::kCategory) != 0) {
        // The category is the low byte of the record id's place.
        open.DeleteCategory(
            static_cast<std::uint8_t>(query.Number("recordId") & PalmRecAttr::kCategoryMask));
    } else {
        open.DeleteRecord(query.Number("recordId"));
    }
    return Done();
}

SDlpResult CDeviceDatabaseCalls::ReadResource(const DlpCallArgs& args) {
    const auto byType = args.find(DlpArg::kSecond);
    const CDlpFields& query =
        byType != args.end() ? byType->second : RequiredArg(args, DlpArg::kFirst);
    const CPalmDatabase& db = Open(query).Database();
    if (!db.IsResourceDatabase()) {
        FailDlpCall(E::kBadParameter);
    }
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
    CDeviceOpenDatabase& open = Open(write);
    CPalmResource resource;
    resource.m_dwType = write.Number("type");
    resource.m_wId = static_cast<std::uint16_t>(write.Number("id"));
    resource.m_data = write.Bytes("data");
    open.WriteResource(std::move(resource), RoomFor(open));
    return Done();
}
