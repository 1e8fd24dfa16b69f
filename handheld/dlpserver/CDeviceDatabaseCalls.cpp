#include "handheld/dlpserver/CDeviceDatabaseCalls.h"

#include <algorithm>

#include "handheld/dlp/DlpCalls.h"
#include "handheld/pdb/CPalmDatabaseReader.h"
#include "palm/CPalmFileError.h"
#include "palm/PalmDate.h"

namespace {

namespace C = DlpCommand;
namespace E = DlpError;

// Databases one ReadDBList answer carries at most, as a handheld answers in batches.
constexpr std::size_t kListBatch = 32;
constexpr std::uint8_t kMoreFollow = 0x80;
constexpr std::uint8_t kDeleteAll = 0x80;
constexpr std::uint8_t kFindNewSearch = 0x80;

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

CDlpFields DatabaseFields(const CRamDatabaseInfo& info, std::uint16_t index) {
    return CDlpFields()
        .SetNumber("attributes", info.m_wAttributes)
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

CDlpFields SizeFields(const CPalmDatabase& db) {
    const auto total = static_cast<std::uint32_t>(CDeviceOpenDatabase::FileSize(db));
    return CDlpFields()
        .SetNumber("recordCount", static_cast<std::uint32_t>(db.EntryCount()))
        .SetNumber("totalBytes", total)
        .SetNumber("dataBytes", total - CPalmDatabaseReader::kHeaderSize)
        .SetNumber("appBlockSize", static_cast<std::uint32_t>(db.m_appInfo.size()))
        .SetNumber("sortBlockSize", static_cast<std::uint32_t>(db.m_sortInfo.size()))
        .SetNumber("maxRecordSize", LargestEntry(db));
}

CDlpFields RecordFields(const CPalmRecord& record, std::size_t index, std::uint32_t offset,
                        std::uint32_t maxLength) {
    return CDlpFields()
        .SetNumber("recordId", record.m_dwUniqueId)
        .SetNumber("index", static_cast<std::uint32_t>(index))
        .SetNumber("size", static_cast<std::uint32_t>(record.m_data.size()))
        .SetNumber("attributes", record.m_bAttributes & ~PalmRecAttr::kCategoryMask)
        .SetNumber("category", record.Category())
        .SetBytes("data", Slice(record.m_data, offset, maxLength));
}

SDlpResult Done() {
    return {};
}

} // namespace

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
    case C::kReadNextModifiedRec:
        return ReadNextModifiedRecord(args);
    case C::kWriteRecord:
        return WriteRecord(args);
    case C::kDeleteRecord:
        return DeleteRecord(args);
    case C::kCleanUpDatabase:
        Open(RequiredArg(args, DlpArg::kFirst)).CleanUp();
        return Done();
    case C::kResetSyncFlags:
        Open(RequiredArg(args, DlpArg::kFirst)).ResetSyncFlags();
        return Done();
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
        listing.m_qwGeneration = m_device.Ram().Generation();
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

CDeviceOpenDatabase& CDeviceDatabaseCalls::Open(const CDlpFields& arg) {
    const auto found = m_open.find(Handle(arg));
    if (found == m_open.end()) {
        FailDlpCall(E::kNotFound);
    }
    return found->second;
}

bool CDeviceDatabaseCalls::IsOpen(const std::string& name) const {
    return std::any_of(m_open.begin(), m_open.end(),
                       [&](const auto& open) { return open.second.Name() == name; });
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
    const std::string& name = query.Text("name");
    const std::optional<CRamDatabaseInfo> info = m_device.Ram().Find(name);
    if (!info) {
        FailDlpCall(E::kNotFound);
    }
    const auto mode = static_cast<std::uint8_t>(query.Number("mode"));
    if ((mode & DlpOpenMode::kWrite) != 0 && info->IsReadOnly()) {
        FailDlpCall(E::kReadOnly);
    }
    std::optional<CPalmDatabase> db;
    try {
        db = m_device.Ram().Load(name);
    } catch (const CPalmFileError&) {
        FailDlpCall(E::kSystem);
    }
    if (!db) {
        FailDlpCall(E::kNotFound);
    }
    const std::uint8_t handle = NewHandle();
    m_open.emplace(handle, CDeviceOpenDatabase(std::move(*db), mode, false));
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
    m_open.emplace(
        handle, CDeviceOpenDatabase(std::move(db), DlpOpenMode::kRead | DlpOpenMode::kWrite, true));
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

void CDeviceDatabaseCalls::Save(CDeviceOpenDatabase& db) {
    if (!db.IsChanged()) {
        return;
    }
    try {
        m_device.Ram().Save(db.Committed(PalmDateNow()));
    } catch (const CPalmFileError& error) {
        m_writeFailures.emplace_back(error.what());
        FailDlpCall(E::kSystem);
    }
    db.Saved();
}

void CDeviceDatabaseCalls::Close(std::uint8_t handle) {
    const auto found = m_open.find(handle);
    CDeviceOpenDatabase db = std::move(found->second);
    m_open.erase(found); // closed whatever comes of saving it
    if (db.IsChanged() && db.Bytes() > m_device.RamFreeBytes(db.StoredBytes())) {
        FailDlpCall(E::kNotEnoughSpace);
    }
    Save(db);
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

void CDeviceDatabaseCalls::SaveOpen() {
    for (auto& [handle, db] : m_open) {
        Save(db);
    }
}

void CDeviceDatabaseCalls::ReloadOpen() {
    for (auto& [handle, db] : m_open) {
        try {
            // A database the application removed keeps its last state until it is closed.
            if (std::optional<CPalmDatabase> now = m_device.Ram().Load(db.Name())) {
                db.Replace(std::move(*now));
            }
        } catch (const CPalmFileError&) {
            // One the application left damaged keeps its last state too.
        }
    }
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
        m_writeFailures.push_back(info->m_strHostPath + ": cannot be deleted");
        FailDlpCall(E::kSystem);
    }
    return Done();
}

const CRamDatabaseInfo& CDeviceDatabaseCalls::FindNextByType(const CDlpFields& query) {
    const std::vector<CRamDatabaseInfo>& all = Listing(EPlace::Both);
    if ((query.Number("searchFlags") & kFindNewSearch) != 0) {
        m_nextFound = 0;
    }
    const std::uint32_t type = query.Number("type");
    const std::uint32_t creator = query.Number("creator");
    for (; m_nextFound < all.size(); ++m_nextFound) {
        const CRamDatabaseInfo& info = all[m_nextFound];
        if ((type == 0 || info.m_dwType == type) && (creator == 0 || info.m_dwCreator == creator)) {
            return all[m_nextFound++];
        }
    }
    FailDlpCall(E::kNotFound);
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
        info = CRamStore::Describe(*db, {}, CDeviceOpenDatabase::FileSize(*db));
    } else if (const auto byType = args.find(DlpArg::kThird); byType != args.end()) {
        options = byType->second.Number("options");
        info = FindNextByType(byType->second);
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
            try {
                loaded = m_device.Ram().Load(info->m_strName);
            } catch (const CPalmFileError&) {
            }
            if (!loaded) {
                FailDlpCall(E::kSystem);
            }
            db = &*loaded;
        }
        result.m_args[DlpArg::kSecond] = SizeFields(*db);
    }
    return result;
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
    CDeviceOpenDatabase& db = Open(write);
    db.WriteBlock(sortBlock, write.Bytes("data"), RoomFor(db));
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
    const CPalmDatabase& db = open.Database();
    std::size_t index = db.m_records.size();
    if (byIndex != args.end()) {
        index = query.Number("index");
    } else if (const CPalmRecord* record = db.FindRecord(query.Number("recordId"))) {
        index = static_cast<std::size_t>(record - db.m_records.data());
    }
    return FirstArgAnswer(RecordFields(open.RecordAt(index), index, query.Number("offset"),
                                       query.Number("maxLength")));
}

SDlpResult CDeviceDatabaseCalls::ReadNextModifiedRecord(const DlpCallArgs& args) {
    CDeviceOpenDatabase& open = Open(RequiredArg(args, DlpArg::kFirst));
    const std::size_t index = open.ReadNextModified();
    return FirstArgAnswer(RecordFields(open.RecordAt(index), index, 0, 0xffff));
}

SDlpResult CDeviceDatabaseCalls::WriteRecord(const DlpCallArgs& args) {
    const CDlpFields& write = RequiredArg(args, DlpArg::kFirst);
    CDeviceOpenDatabase& db = Open(write);
    const std::uint32_t id = db.WriteRecord(
        write.Number("recordId"), static_cast<std::uint8_t>(write.Number("attributes")),
        static_cast<std::uint8_t>(write.Number("category")), write.Bytes("data"), RoomFor(db));
    return FirstArgAnswer(CDlpFields().SetNumber("recordId", id));
}

SDlpResult CDeviceDatabaseCalls::DeleteRecord(const DlpCallArgs& args) {
    const CDlpFields& query = RequiredArg(args, DlpArg::kFirst);
    CDeviceOpenDatabase& db = Open(query);
    if ((query.Number("flags") & kDeleteAll) != 0) {
        db.DeleteAllRecords();
    } else {
        db.DeleteRecord(query.Number("recordId"));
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
    CDeviceOpenDatabase& db = Open(write);
    CPalmResource resource;
    resource.m_dwType = write.Number("type");
    resource.m_wId = static_cast<std::uint16_t>(write.Number("id"));
    resource.m_data = write.Bytes("data");
    db.WriteResource(std::move(resource), RoomFor(db));
    return Done();
}
