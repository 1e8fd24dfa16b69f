#include "handheld/dlpserver/CDeviceRecordCalls.h"

#include <algorithm>

#include "handheld/dlp/DlpCalls.h"

namespace {

namespace C = DlpCommand;
namespace E = DlpError;

bool IsModified(const CPalmRecord& record) {
    return (record.m_bAttributes & (PalmRecAttr::kDirty | PalmRecAttr::kDeleted)) != 0;
}

std::uint32_t Category(const DlpCallArgs& args) {
    return RequiredArg(args, DlpArg::kFirst).Number("category");
}

} // namespace

std::optional<SDlpResult> CDeviceRecordCalls::Answer(std::uint8_t command,
                                                     const DlpCallArgs& args) {
    switch (command) {
    case C::kReadNextModifiedRec:
        return ReadNext(args, IsModified);
    case C::kReadNextRecInCategory:
        return ReadNext(args, [category = Category(args)](const CPalmRecord& record) {
            return !record.IsDeleted() && record.Category() == category;
        });
    case C::kReadNextModifiedRecInCategory:
        return ReadNext(args, [category = Category(args)](const CPalmRecord& record) {
            return IsModified(record) && record.Category() == category;
        });
    case C::kResetRecordIndex:
        return ResetRecordIndex(args);
    case C::kCleanUpDatabase:
        return CleanUpDatabase(args);
    case C::kResetSyncFlags:
        return ResetSyncFlags(args);
    case C::kMoveCategory:
        return MoveCategory(args);
    case C::kDeleteResource:
        return DeleteResource(args);
    default:
        return std::nullopt;
    }
}

CDeviceDatabaseCalls::SOpenDatabase& CDeviceRecordCalls::OpenRecords(const DlpCallArgs& args) {
    CDeviceDatabaseCalls::SOpenDatabase& open = m_databases.Open(RequiredArg(args, DlpArg::kFirst));
    if (open.m_db.IsResourceDatabase()) {
        FailDlpCall(E::kBadParameter);
    }
    return open;
}

SDlpResult CDeviceRecordCalls::ReadNext(const DlpCallArgs& args,
                                        const std::function<bool(const CPalmRecord&)>& passes) {
    CDeviceDatabaseCalls::SOpenDatabase& open = OpenRecords(args);
    const std::vector<CPalmRecord>& records = open.m_db.m_records;
    const auto start = records.begin() + static_cast<long>(std::min(open.m_next, records.size()));
    const auto found = std::find_if(start, records.end(), passes);
    if (found == records.end()) {
        open.m_next = records.size();
        FailDlpCall(E::kNotFound);
    }
    const auto index = static_cast<std::size_t>(found - records.begin());
    open.m_next = index + 1;
    return FirstArgAnswer(RecordFields(*found, index, found->m_data));
}

SDlpResult CDeviceRecordCalls::ResetRecordIndex(const DlpCallArgs& args) {
    m_databases.Open(RequiredArg(args, DlpArg::kFirst)).m_next = 0;
    return {};
}

SDlpResult CDeviceRecordCalls::CleanUpDatabase(const DlpCallArgs& args) {
    CDeviceDatabaseCalls::SOpenDatabase& open = OpenRecords(args);
    if (std::erase_if(open.m_db.m_records, [](const CPalmRecord& r) { return r.IsDeleted(); })) {
        m_databases.Recount(open);
        open.m_bChanged = true;
    }
    return {};
}

SDlpResult CDeviceRecordCalls::ResetSyncFlags(const DlpCallArgs& args) {
    CDeviceDatabaseCalls::SOpenDatabase& open = m_databases.Open(RequiredArg(args, DlpArg::kFirst));
    CPalmDatabase& db = open.m_db;
    for (CPalmRecord& record : db.m_records) {
        if (record.IsDirty()) {
            record.m_bAttributes &= static_cast<std::uint8_t>(~PalmRecAttr::kDirty);
            open.m_bChanged = true;
        }
    }
    if ((db.m_wAttributes & PalmDbAttr::kAppInfoDirty) != 0) {
        db.m_wAttributes &= static_cast<std::uint16_t>(~PalmDbAttr::kAppInfoDirty);
        open.m_bChanged = true;
    }
    return {};
}

SDlpResult CDeviceRecordCalls::MoveCategory(const DlpCallArgs& args) {
    const CDlpFields& move = RequiredArg(args, DlpArg::kFirst);
    CDeviceDatabaseCalls::SOpenDatabase& open = OpenRecords(args);
    const std::uint32_t from = move.Number("fromCategory");
    const std::uint32_t to = move.Number("toCategory");
    if (from > PalmRecAttr::kCategoryMask || to > PalmRecAttr::kCategoryMask) {
        FailDlpCall(E::kBadParameter);
    }
    for (CPalmRecord& record : open.m_db.m_records) {
        if (record.Category() == from) {
            record.m_bAttributes = static_cast<std::uint8_t>(
                (record.m_bAttributes & ~PalmRecAttr::kCategoryMask) | to);
        }
    }
    m_databases.Modified(open);
    return {};
}

SDlpResult CDeviceRecordCalls::DeleteResource(const DlpCallArgs& args) {
    const CDlpFields& query = RequiredArg(args, DlpArg::kFirst);
    CDeviceDatabaseCalls::SOpenDatabase& open = m_databases.Open(query);
    std::vector<CPalmResource>& resources = open.m_db.m_resources;
    if (!open.m_db.IsResourceDatabase()) {
        FailDlpCall(E::kBadParameter);
    }
    if ((query.Number("flags") & DlpDeleteFlags::kAll) != 0) {
        resources.clear();
    } else if (std::erase_if(resources, [&](const CPalmResource& r) {
                   return r.m_dwType == query.Number("type") && r.m_wId == query.Number("id");
               }) == 0) {
        FailDlpCall(E::kNotFound);
    }
    m_databases.Recount(open);
    m_databases.Modified(open);
    return {};
}
