#include "handheld/dlpserver/CDeviceRecordCalls.h"

#include "hotsync/dlp/DlpCalls.h"

namespace {

namespace C = DlpCommand;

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
        Open(args).ResetCursor();
        return SDlpResult{};
    case C::kCleanUpDatabase:
        Open(args).CleanUp();
        return SDlpResult{};
    case C::kResetSyncFlags:
        Open(args).ResetSyncFlags();
        return SDlpResult{};
    case C::kMoveCategory: {
        const CDlpFields& move = RequiredArg(args, DlpArg::kFirst);
        Open(args).MoveCategory(static_cast<std::uint8_t>(move.Number("fromCategory")),
                                static_cast<std::uint8_t>(move.Number("toCategory")));
        return SDlpResult{};
    }
    case C::kDeleteResource:
        return DeleteResource(args);
    default:
        return std::nullopt;
    }
}

CDeviceOpenDatabase& CDeviceRecordCalls::Open(const DlpCallArgs& args) {
    return m_databases.Open(RequiredArg(args, DlpArg::kFirst));
}

SDlpResult CDeviceRecordCalls::ReadNext(const DlpCallArgs& args,
                                        const std::function<bool(const CPalmRecord&)>& passes) {
    CDeviceOpenDatabase& open = Open(args);
    const std::size_t index = open.ReadNext(passes);
    const CPalmRecord& record = open.RecordAt(index);
    return FirstArgAnswer(RecordFields(record, index, record.m_data));
}

SDlpResult CDeviceRecordCalls::DeleteResource(const DlpCallArgs& args) {
    const CDlpFields& query = RequiredArg(args, DlpArg::kFirst);
    CDeviceOpenDatabase& open = m_databases.Open(query);
    if ((query.Number("flags") & DlpDeleteFlags::kAll) != 0) {
        open.DeleteAllResources();
    } else {
        open.DeleteResource(query.Number("type"), static_cast<std::uint16_t>(query.Number("id")));
    }
    return {};
}
