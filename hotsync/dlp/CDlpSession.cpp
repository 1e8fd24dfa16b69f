/*
 * Turns typed requests into DLP calls over one transport, and the answers back into databases,
 * records, files and volumes. Every call goes through TryCall, which encodes fields by the call's
 * spec, sends one request, takes one answer and decodes it; the wrappers around it decide which
 * error codes become exceptions. ReadSysInfo notes the handheld's version, which TryCall and
 * CallApplication consult, so it belongs at the start. ReadDatabase and WriteDatabase chain the
 * smaller calls around one open handle, and bytes read count against limits for the database and
 * the session. EndOfSync closes the transport, so it comes last.
 */
#include "hotsync/dlp/CDlpSession.h"

#include <algorithm>
#include <chrono>

#include "hotsync/dlp/CDlpProtocolError.h"
#include "hotsync/dlp/DlpCalls.h"
#include "hotsync/dlp/DlpMessage.h"
#include "palm/BigEndian.h"
#include "palm/PalmDate.h"

namespace {

namespace C = DlpCommand;
// Most bytes of a record or block one read asks for.
constexpr std::uint16_t kWholeEntry = 0xffff;
// Records and resources are written with this flag, as the handheld expects of an install.
constexpr std::uint8_t kWriteFlags = 0x80;
// ReadFile and WriteFile move a file in pieces of at most this many bytes, 28672.
constexpr std::uint32_t kFileChunk = 0x7000;

// The data of a record, resource or block the handheld answered with, at most 64 KB.
const std::vector<std::uint8_t>& EntryData(std::uint8_t command, const CDlpFields& fields) {
    // This refers into the caller's fields, and so does the returned reference: the fields must
    // outlive its use. The callers here copy the bytes out at once.
    const std::vector<std::uint8_t>& data = fields.Bytes("data");
    if (data.size() > SDlpLimits::kEntryBytes) {
        throw CDlpLimitError(DlpCallName(command) + " answered " + std::to_string(data.size()) +
                             " bytes; a record, resource or block holds at most " +
                             std::to_string(SDlpLimits::kEntryBytes));
    }
    return data;
}

} // namespace

// Hands out a reference into this result, so the result must be kept as long as the reference is
// used. A missing argument means the answer breaks the call's layout, and is thrown rather than
// returned as empty fields.
const CDlpFields& SDlpResult::Arg(std::uint8_t id) const {
    const auto found = m_args.find(id);
    if (found == m_args.end()) {
        throw CDlpProtocolError("the handheld's answer lacks argument " + std::to_string(id));
    }
    return found->second;
}

// Reads the eight bytes as a big-endian year, month, day, hour, minute, second and one unused
// byte, and counts seconds from kPalmEpoch. The epoch's own day at 01:02:03 gives 3600 + 120 + 3 =
// 3723.
std::uint32_t DlpDateToPalm(const std::vector<std::uint8_t>& d) {
    // Year 0 stands for "no date" and becomes 0, the same value PalmToDlpDate turns back into
    // eight zero bytes.
    if (d.size() != 8 || (d[0] == 0 && d[1] == 0)) {
        return 0;
    }
    using namespace std::chrono;
    // The calendar type takes any numbers and ok() judges them together, so month 13 or 30
    // February is caught before the conversion to days, whose result would be unspecified for an
    // invalid month.
    const year_month_day ymd = year(LoadBe16(d.data())) / month(d[2]) / day(d[3]);
    if (!ymd.ok()) {
        return 0; // a date the handheld left uninitialised
    }
    const sys_days date = ymd;
    const auto seconds = duration_cast<std::chrono::seconds>(date - kPalmEpoch).count() +
                         d[4] * 3600 + d[5] * 60 + d[6];
    // A date before the epoch has no unsigned form; without this test the cast would wrap it to a
    // far future date.
    return seconds < 0 ? 0 : static_cast<std::uint32_t>(seconds);
}

// The inverse of DlpDateToPalm: 0 becomes the all-zero "no date" and not the epoch day itself.
std::vector<std::uint8_t> PalmToDlpDate(std::uint32_t palmDate) {
    if (palmDate == 0) {
        return std::vector<std::uint8_t>(8, 0);
    }
    using namespace std::chrono;
    const sys_seconds when = sys_seconds(kPalmEpoch) + seconds(palmDate);
    // Rounding down to midnight splits the moment in two: the days give the calendar date, and
    // what is left over gives the time of day.
    const sys_days day = floor<days>(when);
    const year_month_day ymd(day);
    const hh_mm_ss time(when - day);
    const int y = static_cast<int>(ymd.year());
    // The year goes high byte first: 2024 is 0x07e8, sent as 0x07 and 0xe8. The closing 0 fills
    // the eighth byte, which DlpDateToPalm requires to be there but does not read.
    return {static_cast<std::uint8_t>(y >> 8),
            static_cast<std::uint8_t>(y),
            static_cast<std::uint8_t>(static_cast<unsigned>(ymd.month())),
            static_cast<std::uint8_t>(static_cast<unsigned>(ymd.day())),
            static_cast<std::uint8_t>(time.hours().count()),
            static_cast<std::uint8_t>(time.minutes().count()),
            static_cast<std::uint8_t>(time.seconds().count()),
            0};
}

// Shared by the database list and the FindDB answers, which use the same field names. Dates come
// out as Palm seconds, with 0 where the handheld gave none.
SDlpDatabaseInfo DatabaseInfoFromFields(const CDlpFields& fields) {
    SDlpDatabaseInfo info;
    info.m_strName = fields.Text("name");
    info.m_wAttributes = static_cast<std::uint16_t>(fields.Number("attributes"));
    info.m_dwType = fields.Number("type");
    info.m_dwCreator = fields.Number("creator");
    info.m_wVersion = static_cast<std::uint16_t>(fields.Number("version"));
    info.m_dwModificationNumber = fields.Number("modificationNumber");
    info.m_dwCreationDate = DlpDateToPalm(fields.Bytes("creationDate"));
    info.m_dwModificationDate = DlpDateToPalm(fields.Bytes("modificationDate"));
    info.m_dwBackupDate = DlpDateToPalm(fields.Bytes("backupDate"));
    info.m_wIndex = static_cast<std::uint16_t>(fields.Number("index"));
    return info;
}

// Returns the handheld's error code in the result instead of throwing it, so each caller can
// choose which codes are ordinary outcomes. Exceptions still come for a call that cannot be sent,
// a damaged answer and an answer to some other call.
SDlpResult CDlpSession::TryCall(std::uint8_t command,
                                const std::map<std::uint8_t, CDlpFields>& args) {
    const SDlpCallSpec* call = FindDlpCall(command);
    if (call == nullptr) {
        throw CDlpProtocolError(DlpCallName(command));
    }
    // Version 0 means the handheld has not been asked yet; the test is then skipped, which lets
    // ReadSysInfo itself go out. A refusal here is thrown before anything is sent, so requests and
    // answers stay paired.
    if (m_wHandheldVersion != 0 && call->m_wSinceVersion > m_wHandheldVersion) {
        throw CDlpCallError(call->m_pszName, DlpError::kNotSupported,
                            "it needs " + DlpVersionText(call->m_wSinceVersion) +
                                ", the handheld speaks " + DlpVersionText(m_wHandheldVersion));
    }
    SDlpRequest request;
    request.m_bCommand = command;
    for (const auto& [id, fields] : args) {
        // The spec sets the byte layout of each argument, so an id the call does not define cannot
        // be encoded. The map yields the ids in ascending order, and that is the order they are
        // sent in.
        const SDlpArgSpec* spec = call->RequestArg(id);
        if (spec == nullptr) {
            throw CDlpProtocolError(std::string(call->m_pszName) + " has no argument " +
                                    std::to_string(id));
        }
        request.m_args.push_back({id, EncodeDlpFields(spec->m_fields, fields)});
    }
    m_transport.Send(request.Encode());
    const std::vector<std::uint8_t> answer = m_transport.Receive();
    // Rewraps a decoding error with the call's name. CDlpDamagedAnswerError is a kind of
    // CDlpLimitError, so ReadDatabase catches it and can still close its handle.
    const auto damaged = [&](const CDlpProtocolError& error) {
        return CDlpDamagedAnswerError(std::string(call->m_pszName) +
                                      ": the handheld's answer is damaged: " + error.what());
    };
    SDlpResponse response;
    try {
        response = SDlpResponse::Decode(answer);
    } catch (const CDlpProtocolError& error) {
        throw damaged(error);
    }
    // An answer to a different command means the two sides are out of step. This is a plain
    // CDlpProtocolError, which ReadDatabase does not catch, because another call could not be
    // trusted to get its own answer.
    if (response.m_bCommand != command) {
        throw CDlpProtocolError("the handheld answered " + DlpCallName(response.m_bCommand) +
                                " to " + call->m_pszName);
    }
    SDlpResult result;
    // The code is kept beside whatever arguments came with it, and they are decoded even when it
    // reports an error.
    result.m_wError = response.m_wError;
    for (const SDlpArgument& arg : response.m_args) {
        const SDlpArgSpec* spec = call->ResponseArg(arg.m_bId);
        if (spec == nullptr) {
            continue; // an argument of a newer handheld this desktop does not use
        }
        std::size_t consumed = 0;
        try {
            result.m_args[arg.m_bId] = DecodeDlpFields(spec->m_fields, arg.m_data, consumed);
        } catch (const CDlpProtocolError& error) {
            throw damaged(error);
        }
    }
    return result;
}

// For calls where any error code is a failure: what it returns has code kNone. It does not check
// that arguments are present; Arg does that when one is asked for.
SDlpResult CDlpSession::Call(std::uint8_t command, const std::map<std::uint8_t, CDlpFields>& args) {
    SDlpResult result = TryCall(command, args);
    if (result.m_wError != DlpError::kNone) {
        throw CDlpCallError(DlpCallName(command), result.m_wError);
    }
    return result;
}

// For lookups and step-by-step reads, where "not found" is how the handheld says there is nothing
// or nothing more. That one code gives nullopt; the others throw as in Call.
std::optional<SDlpResult>
CDlpSession::CallUnlessNotFound(std::uint8_t command,
                                const std::map<std::uint8_t, CDlpFields>& args) {
    SDlpResult result = TryCall(command, args);
    if (result.m_wError == DlpError::kNotFound) {
        return std::nullopt;
    }
    if (result.m_wError != DlpError::kNone) {
        throw CDlpCallError(DlpCallName(command), result.m_wError);
    }
    return result;
}

// For calls with a single request argument and a single answer argument, both numbered kFirst. The
// fields are returned by value because the result they sit in ends here. An answer without that
// argument throws, so calls that answer with no data go through Call instead.
CDlpFields CDlpSession::CallFirst(std::uint8_t command, const CDlpFields& request) {
    const SDlpResult result = Call(command, {{DlpArg::kFirst, request}});
    return result.Arg(DlpArg::kFirst);
}

CDlpFields CDlpSession::ReadSysInfo() {
    // The desktop speaks DLP 1.4.
    const SDlpResult result =
        Call(C::kReadSysInfo,
             {{DlpArg::kFirst, CDlpFields().SetNumber("dlpMajor", 1).SetNumber("dlpMinor", 4)}});
    // A handheld that does not say its version is taken for the oldest.
    m_wHandheldVersion = kDlpVersion10;
    // The version is packed as major in the high byte and minor in the low one, so versions
    // compare as plain numbers: 1.4 becomes 0x0104, above 1.0 at 0x0100. Capping each part at 0xff
    // keeps an oversized minor number from spilling into the major.
    if (const auto version = result.m_args.find(DlpArg::kSecond); version != result.m_args.end()) {
        m_wHandheldVersion = static_cast<std::uint16_t>(
            (std::min<std::uint32_t>(version->second.Number("dlpMajor"), 0xff) << 8) |
            std::min<std::uint32_t>(version->second.Number("dlpMinor"), 0xff));
    }
    return result.Arg(DlpArg::kFirst);
}

CDlpFields CDlpSession::ReadUserInfo() {
    return Call(C::kReadUserInfo, {}).Arg(DlpArg::kFirst);
}

void CDlpSession::WriteUserInfo(const CDlpFields& userInfo) {
    Call(C::kWriteUserInfo, {{DlpArg::kFirst, userInfo}});
}

CDlpFields CDlpSession::GetSysDateTime() {
    return Call(C::kGetSysDateTime, {}).Arg(DlpArg::kFirst);
}

void CDlpSession::SetSysDateTime(const std::vector<std::uint8_t>& dlpDate) {
    Call(C::kSetSysDateTime, {{DlpArg::kFirst, CDlpFields().SetBytes("dateTime", dlpDate)}});
}

// Returns the whole result, not one argument, so the caller can also look at what else the
// handheld sent about the card.
SDlpResult CDlpSession::ReadStorageInfo(std::uint8_t cardNo) {
    return Call(C::kReadStorageInfo, {{DlpArg::kFirst, CDlpFields().SetNumber("cardNo", cardNo)}});
}

CDlpFields CDlpSession::ReadNetSyncInfo() {
    return Call(C::kReadNetSyncInfo, {}).Arg(DlpArg::kFirst);
}

void CDlpSession::WriteNetSyncInfo(const CDlpFields& info) {
    Call(C::kWriteNetSyncInfo, {{DlpArg::kFirst, info}});
}

// Reads one batch of the list from startIndex on. Both an index past the end and an empty batch
// leave more false, so a caller looping on it stops.
std::vector<SDlpDatabaseInfo> CDlpSession::ReadDbList(std::uint8_t flags, std::uint16_t startIndex,
                                                      bool& more) {
    const std::optional<SDlpResult> result = CallUnlessNotFound(
        C::kReadDbList,
        {{DlpArg::kFirst,
          CDlpFields().SetNumber("flags", flags).SetNumber("startIndex", startIndex)}});
    more = false;
    if (!result) {
        return {}; // past the last database
    }
    const CDlpFields& list = result->Arg(DlpArg::kFirst);
    std::vector<SDlpDatabaseInfo> databases;
    for (const CDlpFields& entry : list.Entries("databases")) {
        databases.push_back(DatabaseInfoFromFields(entry));
    }
    // The top bit of the answer's flags says that more databases follow. It is ignored when the
    // batch is empty, since there is then no last index to go on from.
    more = (list.Number("flags") & 0x80) != 0 && !databases.empty();
    return databases;
}

// Gathers the batches of ReadDbList into one list. kMultiple is added to the caller's flags to ask
// for several databases in each answer.
std::vector<SDlpDatabaseInfo> CDlpSession::ListDatabases(std::uint8_t flags) {
    std::vector<SDlpDatabaseInfo> all;
    bool more = true;
    // Wider than the 16-bit index on purpose: after a database at index 0xffff the next start is
    // 65536, which ends the loop, where a 16-bit value would wrap to 0 and list everything again.
    std::uint32_t start = 0;
    // Each request starts after the last database listed; a handheld that does not move on
    // ends the listing rather than looping.
    while (more && start <= 0xffff) {
        std::vector<SDlpDatabaseInfo> batch =
            ReadDbList(flags | DlpListFlags::kMultiple, static_cast<std::uint16_t>(start), more);
        // The empty test must come first, as back() on an empty batch is undefined. A batch whose
        // last index lies before the requested start is dropped whole, because it would repeat
        // databases already listed.
        if (batch.empty() || batch.back().m_wIndex < start) {
            break;
        }
        start = batch.back().m_wIndex + 1u;
        all.insert(all.end(), batch.begin(), batch.end());
    }
    return all;
}

void CDlpSession::OpenConduit() {
    Call(C::kOpenConduit, {});
}

// The handle returned stands for the open database in later calls until CloseDb gives it back.
std::uint8_t CDlpSession::OpenDb(const std::string& name, std::uint8_t mode) {
    return static_cast<std::uint8_t>(
        CallFirst(C::kOpenDb, CDlpFields().SetNumber("mode", mode).SetText("name", name))
            .Number("handle"));
}

// Sends the header fields that the handheld takes at creation; dates, modification number and the
// blocks are not among them. The new database is left open under the returned handle.
std::uint8_t CDlpSession::CreateDb(const CPalmDatabase& header) {
    return static_cast<std::uint8_t>(
        CallFirst(C::kCreateDb, CDlpFields()
                                    .SetNumber("creator", header.m_dwCreator)
                                    .SetNumber("type", header.m_dwType)
                                    .SetNumber("attributes", header.m_wAttributes)
                                    .SetNumber("version", header.m_wVersion)
                                    .SetText("name", header.m_strName))
            .Number("handle"));
}

void CDlpSession::CloseDb(std::uint8_t handle) {
    Call(C::kCloseDb, {{DlpArg::kFirst, CDlpFields().SetNumber("handle", handle)}});
}

// True when a database was deleted, false when there was none of that name. Both are normal, so
// WriteDatabase can call this without looking first; other codes throw.
bool CDlpSession::DeleteDb(const std::string& name) {
    const SDlpResult result =
        TryCall(C::kDeleteDb, {{DlpArg::kFirst, CDlpFields().SetText("name", name)}});
    if (result.m_wError != DlpError::kNone && result.m_wError != DlpError::kNotFound) {
        throw CDlpCallError("DeleteDB", result.m_wError);
    }
    return result.m_wError == DlpError::kNone;
}

// FindDB has three forms, told apart by the argument's number: kFirst searches by name, kSecond by
// open handle and kThird by type and creator. With kInfo and kSizes both asked for, ReadDatabase
// takes the info from answer argument kFirst and the sizes from kSecond.
SDlpResult CDlpSession::FindDbByHandle(std::uint8_t handle, std::uint8_t options) {
    return Call(C::kFindDb,
                {{DlpArg::kSecond,
                  CDlpFields().SetNumber("options", options).SetNumber("handle", handle)}});
}

// Gives nullopt when card 0 has no database of that name, unlike the search by handle, where "not
// found" is an error.
std::optional<SDlpResult> CDlpSession::FindDbByName(const std::string& name, std::uint8_t options) {
    return CallUnlessNotFound(C::kFindDb, {{DlpArg::kFirst, CDlpFields()
                                                                .SetNumber("options", options)
                                                                .SetNumber("cardNo", 0)
                                                                .SetText("name", name)}});
}

std::uint16_t CDlpSession::ReadOpenDbInfo(std::uint8_t handle) {
    return static_cast<std::uint16_t>(
        CallFirst(C::kReadOpenDbInfo, CDlpFields().SetNumber("handle", handle))
            .Number("recordCount"));
}

// Serves both the app and the sort block, which differ in the command alone. A database without
// the block gives an empty vector, so the caller cannot tell a missing block from one of zero
// length.
std::vector<std::uint8_t> CDlpSession::ReadBlock(std::uint8_t command, std::uint8_t handle) {
    const std::optional<SDlpResult> result = CallUnlessNotFound(
        command, {{DlpArg::kFirst,
                   CDlpFields().SetNumber("handle", handle).SetNumber("length", kWholeEntry)}});
    if (!result) {
        return {};
    }
    return EntryData(command, result->Arg(DlpArg::kFirst));
}

std::vector<std::uint8_t> CDlpSession::ReadAppBlock(std::uint8_t handle) {
    return ReadBlock(C::kReadAppBlock, handle);
}

std::vector<std::uint8_t> CDlpSession::ReadSortBlock(std::uint8_t handle) {
    return ReadBlock(C::kReadSortBlock, handle);
}

// The block's size travels as a field of its own beside the bytes, and both are taken from the
// same vector so that they agree.
void CDlpSession::WriteBlock(std::uint8_t command, std::uint8_t handle,
                             const std::vector<std::uint8_t>& block) {
    Call(command,
         {{DlpArg::kFirst, CDlpFields()
                               .SetNumber("handle", handle)
                               .SetNumber("blockSize", static_cast<std::uint32_t>(block.size()))
                               .SetBytes("data", block)}});
}

void CDlpSession::WriteAppBlock(std::uint8_t handle, const std::vector<std::uint8_t>& block) {
    WriteBlock(C::kWriteAppBlock, handle, block);
}

void CDlpSession::WriteSortBlock(std::uint8_t handle, const std::vector<std::uint8_t>& block) {
    WriteBlock(C::kWriteSortBlock, handle, block);
}

// Returns the ids in the order the handheld lists them, from one request for at most 65535 ids.
std::vector<std::uint32_t> CDlpSession::ReadRecordIdList(std::uint8_t handle) {
    const CDlpFields list =
        CallFirst(C::kReadRecordIdList,
                  CDlpFields().SetNumber("handle", handle).SetNumber("maxCount", 0xffff));
    std::vector<std::uint32_t> ids;
    for (const CDlpFields& entry : list.Entries("ids")) {
        ids.push_back(entry.Number("recordId"));
    }
    return ids;
}

namespace {

// Joins what DLP sends as two fields into the one attribute byte of a stored record: flags in the
// bits outside the category mask, category inside it. With a mask of 0x0f, attributes 0x40 and
// category 3 give 0x43. WriteRecord takes the byte apart again.
CPalmRecord RecordFromFields(const CDlpFields& fields) {
    CPalmRecord record;
    record.m_dwUniqueId = fields.Number("recordId");
    record.m_bAttributes =
        static_cast<std::uint8_t>((fields.Number("attributes") & ~PalmRecAttr::kCategoryMask) |
                                  (fields.Number("category") & PalmRecAttr::kCategoryMask));
    record.m_data = EntryData(C::kReadRecord, fields);
    return record;
}

} // namespace

// Reading by index is argument kSecond of the request while the record still comes back in kFirst,
// so CallFirst does not fit. The reference from Arg points into the temporary result, which lives
// until RecordFromFields has copied the data.
CPalmRecord CDlpSession::ReadRecordByIndex(std::uint8_t handle, std::uint16_t index) {
    return RecordFromFields(
        Call(C::kReadRecord, {{DlpArg::kSecond, CDlpFields()
                                                    .SetNumber("handle", handle)
                                                    .SetNumber("index", index)
                                                    .SetNumber("maxLength", kWholeEntry)}})
            .Arg(DlpArg::kFirst));
}

// The same command as ReadRecordByIndex, in its kFirst form, which picks the record by unique id
// and not by its place in the database.
CPalmRecord CDlpSession::ReadRecordById(std::uint8_t handle, std::uint32_t recordId) {
    return RecordFromFields(CallFirst(C::kReadRecord, CDlpFields()
                                                          .SetNumber("handle", handle)
                                                          .SetNumber("recordId", recordId)
                                                          .SetNumber("maxLength", kWholeEntry)));
}

CPalmResource CDlpSession::ReadResourceByIndex(std::uint8_t handle, std::uint16_t index) {
    const CDlpFields fields = CallFirst(C::kReadResource, CDlpFields()
                                                              .SetNumber("handle", handle)
                                                              .SetNumber("index", index)
                                                              .SetNumber("maxLength", kWholeEntry));
    CPalmResource resource;
    resource.m_dwType = fields.Number("type");
    resource.m_wId = static_cast<std::uint16_t>(fields.Number("id"));
    resource.m_data = EntryData(C::kReadResource, fields);
    return resource;
}

// Sends the category apart from the other attribute bits, the reverse of RecordFromFields. The id
// returned is the one the handheld reports for the stored record, so a caller that keeps track of
// ids should use it and not the one it sent.
std::uint32_t CDlpSession::WriteRecord(std::uint8_t handle, const CPalmRecord& record) {
    return CallFirst(C::kWriteRecord, CDlpFields()
                                          .SetNumber("handle", handle)
                                          .SetNumber("flags", kWriteFlags)
                                          .SetNumber("recordId", record.m_dwUniqueId)
                                          .SetNumber("attributes", record.m_bAttributes &
                                                                       ~PalmRecAttr::kCategoryMask)
                                          .SetNumber("category", record.Category())
                                          .SetBytes("data", record.m_data))
        .Number("recordId");
}

// Goes through Call, as no answer argument is needed: a resource is known by its type and id,
// which the desktop supplies, so nothing comes back as WriteRecord's id does.
void CDlpSession::WriteResource(std::uint8_t handle, const CPalmResource& resource) {
    Call(
        C::kWriteResource,
        {{DlpArg::kFirst, CDlpFields()
                              .SetNumber("handle", handle)
                              .SetNumber("type", resource.m_dwType)
                              .SetNumber("id", resource.m_wId)
                              .SetNumber("size", static_cast<std::uint32_t>(resource.m_data.size()))
                              .SetBytes("data", resource.m_data)}});
}

void CDlpSession::DeleteRecord(std::uint8_t handle, std::uint32_t recordId) {
    Call(C::kDeleteRecord,
         {{DlpArg::kFirst,
           CDlpFields().SetNumber("handle", handle).SetNumber("recordId", recordId)}});
}

// The same command as DeleteRecord, with the kAll flag set in place of naming a record.
void CDlpSession::DeleteAllRecords(std::uint8_t handle) {
    Call(C::kDeleteRecord,
         {{DlpArg::kFirst,
           CDlpFields().SetNumber("handle", handle).SetNumber("flags", DlpDeleteFlags::kAll)}});
}

// The request carries no position: the handheld keeps its place in the open database, and each
// call gives the next changed record. Call it until it returns nullopt, which marks the end.
std::optional<SDlpIndexedRecord> CDlpSession::ReadNextModifiedRecord(std::uint8_t handle) {
    const std::optional<SDlpResult> result = CallUnlessNotFound(
        C::kReadNextModifiedRec, {{DlpArg::kFirst, CDlpFields().SetNumber("handle", handle)}});
    if (!result) {
        return std::nullopt;
    }
    const CDlpFields& fields = result->Arg(DlpArg::kFirst);
    return SDlpIndexedRecord{RecordFromFields(fields),
                             static_cast<std::uint16_t>(fields.Number("index"))};
}

void CDlpSession::CleanUpDatabase(std::uint8_t handle) {
    Call(C::kCleanUpDatabase, {{DlpArg::kFirst, CDlpFields().SetNumber("handle", handle)}});
}

void CDlpSession::ResetSyncFlags(std::uint8_t handle) {
    Call(C::kResetSyncFlags, {{DlpArg::kFirst, CDlpFields().SetNumber("handle", handle)}});
}

// Also a search whose place the handheld keeps: pass newSearch as true for the first match and
// false to go on to the next. nullopt means no further match.
std::optional<SDlpDatabaseInfo> CDlpSession::FindDbByTypeCreator(bool newSearch, std::uint32_t type,
                                                                 std::uint32_t creator) {
    const std::optional<SDlpResult> result = CallUnlessNotFound(
        C::kFindDb,
        {{DlpArg::kThird, CDlpFields()
                              .SetNumber("options", DlpFindOptions::kInfo)
                              .SetNumber("searchFlags", newSearch ? DlpFindSearch::kNewSearch : 0)
                              .SetNumber("type", type)
                              .SetNumber("creator", creator)}});
    if (!result) {
        return std::nullopt;
    }
    return DatabaseInfoFromFields(result->Arg(DlpArg::kFirst).Entries("info").at(0));
}

// The call has two layouts. Handhelds known to speak less than DLP 1.1 get the old one in argument
// kFirst, without a type; others, including those whose version has not been read, get the newer
// one in kSecond.
SDlpAppAnswer CDlpSession::CallApplication(std::uint32_t creator, std::uint32_t type,
                                           std::uint16_t action,
                                           std::span<const std::uint8_t> params) {
    const bool oldForm = m_wHandheldVersion != 0 && m_wHandheldVersion < kDlpVersion11;
    // Checked before anything is built or sent, so too long a parameter block is reported as a
    // refused call and leaves the connection in step.
    if (oldForm && params.size() > 0xffff) {
        throw CDlpCallError("CallApplication", DlpError::kBadParameter,
                            "a DLP 1.0 handheld takes 65535 bytes of parameters at most");
    }
    CDlpFields call = CDlpFields()
                          .SetNumber("creator", creator)
                          .SetNumber("action", action)
                          .SetBytes("params", {params.begin(), params.end()});
    if (!oldForm) {
        call.SetNumber("type", type);
    }
    // The answer comes back under the same argument number as the request, so this one value is
    // used for both.
    const std::uint8_t arg = oldForm ? DlpArg::kFirst : DlpArg::kSecond;
    std::map<std::uint8_t, CDlpFields> args;
    args.emplace(arg, std::move(call)); // the parameters are not copied again
    const SDlpResult result = Call(C::kCallApplication, args);
    const CDlpFields& answer = result.Arg(arg);
    // The result is text for the HotSync log: no application answers with more than a record.
    if (answer.Bytes("result").size() > SDlpLimits::kEntryBytes) {
        throw CDlpLimitError("CallApplication answered " +
                             std::to_string(answer.Bytes("result").size()) +
                             " bytes of result; an application's answer holds at most " +
                             std::to_string(SDlpLimits::kEntryBytes));
    }
    return {answer.Number("resultCode"), answer.Bytes("result")};
}

namespace {

// The database's header fields as a file keeps them; the open mark is the session's, not the
// database's.
CPalmDatabase EmptyDatabase(const SDlpDatabaseInfo& info) {
    CPalmDatabase db;
    db.m_strName = info.m_strName;
    // Clearing the open bit matters because ReadDatabase asks for this info while it holds the
    // database open itself; the mark would otherwise end up in the stored copy.
    db.m_wAttributes = info.m_wAttributes & ~PalmDbAttr::kOpen;
    db.m_wVersion = info.m_wVersion;
    db.m_dwCreationDate = info.m_dwCreationDate;
    db.m_dwModificationDate = info.m_dwModificationDate;
    db.m_dwBackupDate = info.m_dwBackupDate;
    db.m_dwModificationNumber = info.m_dwModificationNumber;
    db.m_dwType = info.m_dwType;
    db.m_dwCreator = info.m_dwCreator;
    return db;
}

} // namespace

// Adds one entry's size to two totals: the caller's, which starts at zero for each database, and
// the session's, which keeps growing from one database to the next. It runs after the entry has
// arrived, so a total can pass its limit by that one entry before the read stops. Reaching a limit
// exactly is allowed.
void CDlpSession::CountRead(const char* call, const CPalmDatabase& db, std::size_t bytes,
                            std::uint64_t& databaseBytes) {
    databaseBytes += bytes;
    m_qwSessionBytes += bytes;
    if (databaseBytes > m_limits.m_qwDatabaseBytes) {
        throw CDlpLimitError(std::string(call) + ": " + db.m_strName + " passes " +
                             std::to_string(m_limits.m_qwDatabaseBytes) +
                             " bytes, more than a handheld's memory holds");
    }
    if (m_qwSessionBytes > m_limits.m_qwSessionBytes) {
        throw CDlpLimitError(std::string(call) + ": the databases read pass " +
                             std::to_string(m_limits.m_qwSessionBytes) +
                             " bytes, more than a handheld's memory holds");
    }
}

// Fills db with its blocks and then its entries in index order. The header must already be set,
// since its attributes decide whether the entries are resources or records, and its name goes into
// the limit messages. ReadDatabase has checked the count before calling.
void CDlpSession::ReadEntries(std::uint8_t handle, CPalmDatabase& db, const CDlpFields& sizes,
                              const std::function<void(std::size_t, std::size_t)>& progress) {
    std::uint64_t bytes = 0;
    // A block the sizes say is absent is not asked for: the answer would be "not found".
    if (sizes.Number("appBlockSize") != 0) {
        db.m_appInfo = ReadAppBlock(handle);
        CountRead("ReadAppBlock", db, db.m_appInfo.size(), bytes);
    }
    if (sizes.Number("sortBlockSize") != 0) {
        db.m_sortInfo = ReadSortBlock(handle);
        CountRead("ReadSortBlock", db, db.m_sortInfo.size(), bytes);
    }
    const std::size_t count = sizes.Number("recordCount");
    for (std::size_t i = 0; i < count; ++i) {
        const auto index = static_cast<std::uint16_t>(i);
        if (db.IsResourceDatabase()) {
            db.m_resources.push_back(ReadResourceByIndex(handle, index));
            CountRead("ReadResource", db, db.m_resources.back().m_data.size(), bytes);
        } else {
            db.m_records.push_back(ReadRecordByIndex(handle, index));
            CountRead("ReadRecord", db, db.m_records.back().m_data.size(), bytes);
        }
        // Called after each entry with the number done so far, so the last call has both numbers
        // equal; a database without entries makes no call. An empty function is allowed.
        if (progress) {
            progress(i + 1, count);
        }
    }
}

// Reads a whole database into memory: open, ask for header and sizes, read blocks and entries,
// close. Of info the name alone is used; the header is asked for again through the open handle, so
// it describes the database actually being read.
CPalmDatabase
CDlpSession::ReadDatabase(const SDlpDatabaseInfo& info,
                          const std::function<void(std::size_t, std::size_t)>& progress) {
    const std::uint8_t handle = OpenDb(info.m_strName, DlpOpenMode::kRead | DlpOpenMode::kSecret);
    CPalmDatabase db;
    try {
        const SDlpResult found =
            FindDbByHandle(handle, DlpFindOptions::kInfo | DlpFindOptions::kSizes);
        const CDlpFields& database = found.Arg(DlpArg::kFirst).Entries("info").at(0);
        db = EmptyDatabase(DatabaseInfoFromFields(database));
        const CDlpFields& sizes = found.Arg(DlpArg::kSecond);
        const std::size_t count = sizes.Number("recordCount");
        // The count is the handheld's word and drives the loop in ReadEntries, so it is checked
        // before the first entry is asked for.
        if (count > SDlpLimits::kEntries) {
            throw CDlpLimitError("FindDB: " + db.m_strName + " has " + std::to_string(count) +
                                 " entries; a database holds at most " +
                                 std::to_string(SDlpLimits::kEntries));
        }
        // Limit errors, damaged answers among them, leave requests and answers paired, so CloseDb
        // can still be sent before the exception goes on. The caller can then carry on with other
        // databases.
        ReadEntries(handle, db, sizes, progress);
    } catch (const CDlpLimitError&) {
        CloseDb(handle);
        throw;
    }
    CloseDb(handle);
    // DLP does not carry the unique id seed; the file keeps the highest id given out, where
    // the handheld's own numbering goes on from.
    for (const CPalmRecord& record : db.m_records) {
        // Records with ids 5, 9 and 7 give a seed of 9. A resource database has no records and
        // keeps the seed it was created with.
        db.m_dwUniqueIdSeed = std::max(db.m_dwUniqueIdSeed, record.m_dwUniqueId);
    }
    return db;
}

// Replaces the handheld's database of this name with db. The old one has to go first, as the new
// one is created under the same name. The blocks are sent when they are not empty, then the
// entries in their order in db, and the close comes after the last write.
void CDlpSession::WriteDatabase(const CPalmDatabase& db,
                                const std::function<void(std::size_t, std::size_t)>& progress) {
    DeleteDb(db.m_strName);
    const std::uint8_t handle = CreateDb(db);
    if (!db.m_appInfo.empty()) {
        WriteAppBlock(handle, db.m_appInfo);
    }
    if (!db.m_sortInfo.empty()) {
        WriteSortBlock(handle, db.m_sortInfo);
    }
    const std::size_t count = db.EntryCount();
    for (std::size_t i = 0; i < count; ++i) {
        if (db.IsResourceDatabase()) {
            WriteResource(handle, db.m_resources[i]);
        } else {
            // The id the handheld answers with is dropped here, so db keeps its own ids even where
            // the handheld gave out another.
            WriteRecord(handle, db.m_records[i]);
        }
        if (progress) {
            progress(i + 1, count);
        }
    }
    CloseDb(handle);
}

namespace {

// Slots and volumes come back as lists of the same shape under different names, so the caller
// passes the name of the list and of the field holding the number.
std::vector<std::uint16_t> RefNumbers(const CDlpFields& list, const char* entries,
                                      const char* field) {
    std::vector<std::uint16_t> refs;
    for (const CDlpFields& entry : list.Entries(entries)) {
        refs.push_back(static_cast<std::uint16_t>(entry.Number(field)));
    }
    return refs;
}

// Starts the request of a volume call; the file and folder calls add their path and mode to it.
CDlpFields Volume(std::uint16_t volRefNum) {
    return CDlpFields().SetNumber("volRefNum", volRefNum);
}

CDlpFields FileRef(std::uint32_t fileRef) {
    return CDlpFields().SetNumber("fileRef", fileRef);
}

} // namespace

std::vector<std::uint16_t> CDlpSession::EnumerateSlots() {
    return RefNumbers(Call(C::kExpSlotEnumerate, {}).Arg(DlpArg::kFirst), "slots", "slotRefNum");
}

// Any error code from the handheld counts as no card. Exceptions from TryCall still pass, for
// instance when the handheld's version is too old for the call.
bool CDlpSession::CardPresent(std::uint16_t slotRefNum) {
    return TryCall(C::kExpCardPresent,
                   {{DlpArg::kFirst, CDlpFields().SetNumber("slotRefNum", slotRefNum)}})
               .m_wError == DlpError::kNone;
}

std::vector<std::uint16_t> CDlpSession::EnumerateVolumes() {
    return RefNumbers(Call(C::kVfsVolumeEnumerate, {}).Arg(DlpArg::kFirst), "volumes", "volRefNum");
}

std::string CDlpSession::VolumeLabel(std::uint16_t volRefNum) {
    return CallFirst(C::kVfsVolumeGetLabel, Volume(volRefNum)).Text("label");
}

CDlpFields CDlpSession::VolumeInfo(std::uint16_t volRefNum) {
    return CallFirst(C::kVfsVolumeInfo, Volume(volRefNum));
}

CDlpFields CDlpSession::VolumeSize(std::uint16_t volRefNum) {
    return CallFirst(C::kVfsVolumeSize, Volume(volRefNum));
}

// The reference returned is what ReadFile, WriteFile, FileSize and CloseFile work on; give it back
// with CloseFile.
std::uint32_t CDlpSession::OpenFile(std::uint16_t volRefNum, const std::string& path,
                                    std::uint16_t mode) {
    return CallFirst(C::kVfsFileOpen,
                     Volume(volRefNum).SetNumber("openMode", mode).SetText("path", path))
        .Number("fileRef");
}

void CDlpSession::CreateFile(std::uint16_t volRefNum, const std::string& path) {
    Call(C::kVfsFileCreate, {{DlpArg::kFirst, Volume(volRefNum).SetText("path", path)}});
}

// Hands the handheld's code to the caller instead of throwing it, kNone when the folder was made,
// so the caller decides which refusals matter.
std::uint16_t CDlpSession::CreateFolder(std::uint16_t volRefNum, const std::string& path) {
    return TryCall(C::kVfsDirCreate, {{DlpArg::kFirst, Volume(volRefNum).SetText("path", path)}})
        .m_wError;
}

void CDlpSession::CloseFile(std::uint32_t fileRef) {
    Call(C::kVfsFileClose, {{DlpArg::kFirst, FileRef(fileRef)}});
}

std::uint32_t CDlpSession::FileSize(std::uint32_t fileRef) {
    return CallFirst(C::kVfsFileSize, FileRef(fileRef)).Number("size");
}

// Returns exactly count bytes or throws. No offset is sent: the handheld moves on through the open
// file with each read. 60000 bytes are asked for as 28672, 28672 and 2656; when an answer is
// shorter than asked, the next request covers what is still missing. A count of 0 sends nothing.
std::vector<std::uint8_t> CDlpSession::ReadFile(std::uint32_t fileRef, std::uint32_t count) {
    std::vector<std::uint8_t> data;
    while (data.size() < count) {
        const std::uint32_t ask =
            std::min<std::uint32_t>(kFileChunk, count - static_cast<std::uint32_t>(data.size()));
        const CDlpFields read =
            CallFirst(C::kVfsFileRead, FileRef(fileRef).SetNumber("count", ask));
        const std::vector<std::uint8_t>& got = read.Bytes("data");
        // An empty answer would keep the loop asking for ever, and one longer than asked would
        // make the result longer than count.
        if (got.empty() || got.size() > ask) {
            throw CDlpProtocolError("VFSFileRead returned " + std::to_string(got.size()) +
                                    " bytes for " + std::to_string(ask));
        }
        data.insert(data.end(), got.begin(), got.end());
    }
    return data;
}

// Sends the data in order from the file's current place, as no offset goes with a piece. The last
// piece is whatever remains, and empty data sends no call at all.
void CDlpSession::WriteFile(std::uint32_t fileRef, const std::vector<std::uint8_t>& data) {
    for (std::size_t offset = 0; offset < data.size(); offset += kFileChunk) {
        const std::size_t count = std::min<std::size_t>(kFileChunk, data.size() - offset);
        CallFirst(C::kVfsFileWrite,
                  FileRef(fileRef)
                      .SetNumber("count", static_cast<std::uint32_t>(count))
                      .SetBytes("data", {data.begin() + static_cast<long>(offset),
                                         data.begin() + static_cast<long>(offset + count)}));
    }
}

void CDlpSession::DeleteFile(std::uint16_t volRefNum, const std::string& path) {
    Call(C::kVfsFileDelete, {{DlpArg::kFirst, Volume(volRefNum).SetText("path", path)}});
}

// Collects attributes and name of each entry over as many calls as the folder needs. The iterator
// starts at 0, and each answer supplies the value for the next request.
std::vector<std::pair<std::uint32_t, std::string>>
CDlpSession::ListDirectory(std::uint32_t dirRef) {
    std::vector<std::pair<std::uint32_t, std::string>> entries;
    std::uint32_t iterator = 0;
    // The handheld's iterator ends at 0xFFFFFFFF; each answer must make progress.
    do {
        const CDlpFields batch =
            CallFirst(C::kVfsDirEntryEnumerate, CDlpFields()
                                                    .SetNumber("dirRef", dirRef)
                                                    .SetNumber("iterator", iterator)
                                                    .SetNumber("bufferSize", 0x1000));
        for (const CDlpFields& entry : batch.Entries("entries")) {
            entries.emplace_back(entry.Number("attributes"), entry.Text("name"));
        }
        // Checked after every batch, so a handheld that keeps inventing entries and new iterator
        // values is stopped by the limit.
        if (entries.size() > m_limits.m_directoryEntries) {
            throw CDlpLimitError("VFSDirEntryEnumerate: a folder of more than " +
                                 std::to_string(m_limits.m_directoryEntries) + " entries");
        }
        const std::uint32_t next = batch.Number("iterator");
        if (batch.Entries("entries").empty() || next == iterator) {
            break; // nothing more, or a handheld that does not move on
        }
        // An iterator of 0 ends the loop as well as the end mark does, since sending it would
        // start the folder from the beginning again.
        iterator = next;
    } while (iterator != 0xffffffff && iterator != 0);
    return entries;
}

void CDlpSession::AddSyncLogEntry(const std::string& text) {
    Call(C::kAddSyncLogEntry, {{DlpArg::kFirst, CDlpFields().SetText("text", text)}});
}

// The transport is closed once the handheld has accepted the status, so no other call of this
// session can follow.
void CDlpSession::EndOfSync(std::uint16_t status) {
    Call(C::kEndOfSync, {{DlpArg::kFirst, CDlpFields().SetNumber("status", status)}});
    m_transport.Close();
}
