#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "handheld/pdb/CPalmDatabase.h"
#include "hotsync/dlp/DlpFields.h"
#include "hotsync/dlp/ITransport.h"

// A database as the handheld lists it (ReadDBList, FindDB).
struct SDlpDatabaseInfo {
    std::string m_strName;
    std::uint16_t m_wAttributes = 0;
    std::uint32_t m_dwType = 0;
    std::uint32_t m_dwCreator = 0;
    std::uint16_t m_wVersion = 0;
    std::uint32_t m_dwModificationNumber = 0;
    std::uint32_t m_dwCreationDate = 0; // Palm dates, seconds since 1904
    std::uint32_t m_dwModificationDate = 0;
    std::uint32_t m_dwBackupDate = 0;
    std::uint16_t m_wIndex = 0;
};

// Which databases ReadDBList lists.
namespace DlpListFlags {
constexpr std::uint8_t kRam = 0x80;
constexpr std::uint8_t kRom = 0x40;
constexpr std::uint8_t kMultiple = 0x20;
} // namespace DlpListFlags

namespace DlpOpenMode {
constexpr std::uint8_t kRead = 0x80;
constexpr std::uint8_t kWrite = 0x40;
constexpr std::uint8_t kSecret = 0x10;
} // namespace DlpOpenMode

// How VFSFileOpen opens a file on a card.
namespace VfsOpenMode {
constexpr std::uint16_t kRead = 0x0002;
constexpr std::uint16_t kWrite = 0x0005; // exclusive
} // namespace VfsOpenMode

// The directory bit of a card file's attributes.
constexpr std::uint32_t kVfsDirectoryAttribute = 0x0010;

// What FindDB answers with: database information, sizes, the largest record.
namespace DlpFindOptions {
constexpr std::uint8_t kInfo = 0x80;
constexpr std::uint8_t kSizes = 0x40;
constexpr std::uint8_t kMaxRecordSize = 0x20;
} // namespace DlpFindOptions

// How FindDB by type and creator searches: from the first database, or on from the last found.
namespace DlpFindSearch {
constexpr std::uint8_t kNewSearch = 0x80;
constexpr std::uint8_t kOnlyLatest = 0x40;
} // namespace DlpFindSearch

// What DeleteRecord (and DeleteResource: kAll) deletes besides the one record named.
namespace DlpDeleteFlags {
constexpr std::uint8_t kAll = 0x80;
constexpr std::uint8_t kCategory = 0x40; // the records of the category in the id's low byte
} // namespace DlpDeleteFlags

// Which date of a card file VFSFileGetDate and VFSFileSetDate mean.
namespace VfsFileDate {
constexpr std::uint16_t kCreated = 1;
constexpr std::uint16_t kModified = 2;
constexpr std::uint16_t kAccessed = 3;
} // namespace VfsFileDate

// What the desktop takes from a handheld at most, as Palm OS allows it: beyond, a call's answer
// is refused with CDlpLimitError naming the call.
struct SDlpLimits {
    // A record, resource or application or sort block (their sizes are 16-bit).
    static constexpr std::uint32_t kEntryBytes = 0xffff;
    // Records or resources of a database (their indexes are 16-bit).
    static constexpr std::uint32_t kEntries = 0xffff;

    // One database: more than the memory of any handheld holds.
    std::uint64_t m_qwDatabaseBytes = 128ull << 20;
    // All databases read in one session.
    std::uint64_t m_qwSessionBytes = 1ull << 30;
    // The entries of one card folder (as many as a FAT folder holds).
    std::size_t m_directoryEntries = 65536;
};

// A record as a read answers it, with its index in the database.
struct SDlpIndexedRecord {
    CPalmRecord m_record;
    std::uint16_t m_wIndex = 0;
};

// What an application on the handheld answered a call-application request with.
struct SDlpAppAnswer {
    std::uint32_t m_dwResultCode = 0;
    std::vector<std::uint8_t> m_result;
};

// The answer to a call: its error code and its arguments by id, decoded with the call's layout.
struct SDlpResult {
    std::uint16_t m_wError = 0;
    std::map<std::uint8_t, CDlpFields> m_args;

    // Throws CDlpProtocolError when the handheld left the argument out.
    const CDlpFields& Arg(std::uint8_t id) const;
};

// The desktop's side of a HotSync session over any transport: each method is one DLP call
// (or, for whole databases, the calls that read or write one), and throws CDlpCallError when
// the handheld answers with an error, CDlpProtocolError when the answer is malformed.
class CDlpSession {
public:
    explicit CDlpSession(ITransport& transport, SDlpLimits limits = {})
        : m_transport(transport), m_limits(limits) {}

    // Any call: the request's arguments by id, laid out as the call's table says.
    SDlpResult Call(std::uint8_t command, const std::map<std::uint8_t, CDlpFields>& args);
    // The same, but an error answer is returned rather than thrown.
    SDlpResult TryCall(std::uint8_t command, const std::map<std::uint8_t, CDlpFields>& args);

    // Also learns the handheld's DLP version: from then on a call the handheld's version does
    // not have is not sent but refused at once (CDlpCallError, "not supported").
    CDlpFields ReadSysInfo();
    // The handheld's DLP version; 0 before ReadSysInfo.
    std::uint16_t HandheldVersion() const { return m_wHandheldVersion; }
    CDlpFields ReadUserInfo();
    void WriteUserInfo(const CDlpFields& userInfo);
    CDlpFields GetSysDateTime();
    void SetSysDateTime(const std::vector<std::uint8_t>& dlpDate);
    SDlpResult ReadStorageInfo(std::uint8_t cardNo);
    CDlpFields ReadNetSyncInfo();
    void WriteNetSyncInfo(const CDlpFields& info);

    // One ReadDBList request from startIndex: the databases it returned, and whether more follow.
    std::vector<SDlpDatabaseInfo> ReadDbList(std::uint8_t flags, std::uint16_t startIndex,
                                             bool& more);
    // Every database in RAM (or ROM), one request after another.
    std::vector<SDlpDatabaseInfo> ListDatabases(std::uint8_t flags);

    void OpenConduit();
    std::uint8_t OpenDb(const std::string& name, std::uint8_t mode);
    std::uint8_t CreateDb(const CPalmDatabase& header);
    void CloseDb(std::uint8_t handle);
    // False when no such database exists; other errors throw.
    bool DeleteDb(const std::string& name);
    SDlpResult FindDbByHandle(std::uint8_t handle, std::uint8_t options);
    // None when the handheld has no database of that name; other errors throw.
    std::optional<SDlpResult> FindDbByName(const std::string& name, std::uint8_t options);
    std::uint16_t ReadOpenDbInfo(std::uint8_t handle);
    // Empty when the database has no such block.
    std::vector<std::uint8_t> ReadAppBlock(std::uint8_t handle);
    std::vector<std::uint8_t> ReadSortBlock(std::uint8_t handle);
    void WriteAppBlock(std::uint8_t handle, const std::vector<std::uint8_t>& block);
    void WriteSortBlock(std::uint8_t handle, const std::vector<std::uint8_t>& block);
    std::vector<std::uint32_t> ReadRecordIdList(std::uint8_t handle);
    CPalmRecord ReadRecordByIndex(std::uint8_t handle, std::uint16_t index);
    CPalmRecord ReadRecordById(std::uint8_t handle, std::uint32_t recordId);
    CPalmResource ReadResourceByIndex(std::uint8_t handle, std::uint16_t index);
    std::uint32_t WriteRecord(std::uint8_t handle, const CPalmRecord& record);
    void WriteResource(std::uint8_t handle, const CPalmResource& resource);
    void DeleteRecord(std::uint8_t handle, std::uint32_t recordId);
    void DeleteAllRecords(std::uint8_t handle);
    // The next record marked modified or deleted, going on from the last one read; none when
    // no such record is left.
    std::optional<SDlpIndexedRecord> ReadNextModifiedRecord(std::uint8_t handle);
    // Drops the records marked deleted.
    void CleanUpDatabase(std::uint8_t handle);
    // Clears the modified marks of every record.
    void ResetSyncFlags(std::uint8_t handle);
    // The next database of that type and creator (0: any), RAM or ROM (its attributes tell),
    // from the first one when newSearch; none when no more is found.
    std::optional<SDlpDatabaseInfo> FindDbByTypeCreator(bool newSearch, std::uint32_t type,
                                                        std::uint32_t creator);

    // Runs an action of the application of that creator and type on the handheld, in the form
    // the handheld's DLP version takes (a DLP 1.0 one knows no type and takes 64 KB of
    // parameters at most). Throws CDlpCallError "not found" when it has no such application.
    SDlpAppAnswer CallApplication(std::uint32_t creator, std::uint32_t type, std::uint16_t action,
                                  std::span<const std::uint8_t> params);

    // The whole database named as the handheld listed it, in the form Palm database files
    // hold. progress (when set) hears each record or resource read: (done, total). These two
    // leave OpenConduit to the caller, once before all of a conduit's databases. A database
    // beyond the limits throws CDlpLimitError once closed again, so the session can go on.
    CPalmDatabase ReadDatabase(const SDlpDatabaseInfo& info,
                               const std::function<void(std::size_t, std::size_t)>& progress = {});
    // Installs db over any database of the same name.
    void WriteDatabase(const CPalmDatabase& db,
                       const std::function<void(std::size_t, std::size_t)>& progress = {});

    std::vector<std::uint16_t> EnumerateSlots();
    bool CardPresent(std::uint16_t slotRefNum);
    std::vector<std::uint16_t> EnumerateVolumes();
    std::string VolumeLabel(std::uint16_t volRefNum);
    CDlpFields VolumeInfo(std::uint16_t volRefNum);
    CDlpFields VolumeSize(std::uint16_t volRefNum);
    std::uint32_t OpenFile(std::uint16_t volRefNum, const std::string& path, std::uint16_t mode);
    void CreateFile(std::uint16_t volRefNum, const std::string& path);
    // The answer to VFSDirCreate of path: its error code, 0 when the folder was made.
    std::uint16_t CreateFolder(std::uint16_t volRefNum, const std::string& path);
    void CloseFile(std::uint32_t fileRef);
    std::uint32_t FileSize(std::uint32_t fileRef);
    std::vector<std::uint8_t> ReadFile(std::uint32_t fileRef, std::uint32_t count);
    void WriteFile(std::uint32_t fileRef, const std::vector<std::uint8_t>& data);
    void DeleteFile(std::uint16_t volRefNum, const std::string& path);
    // The entries of an open directory: (attributes, name).
    std::vector<std::pair<std::uint32_t, std::string>> ListDirectory(std::uint32_t dirRef);

    void AddSyncLogEntry(const std::string& text);
    void EndOfSync(std::uint16_t status = 0);

private:
    CDlpFields CallFirst(std::uint8_t command, const CDlpFields& request);
    // Call, but a "not found" answer (the end of a listing, an absent entry) is nullopt.
    std::optional<SDlpResult> CallUnlessNotFound(std::uint8_t command,
                                                 const std::map<std::uint8_t, CDlpFields>& args);
    std::vector<std::uint8_t> ReadBlock(std::uint8_t command, std::uint8_t handle);
    // The blocks and entries FindDB's sizes name.
    void ReadEntries(std::uint8_t handle, CPalmDatabase& db, const CDlpFields& sizes,
                     const std::function<void(std::size_t, std::size_t)>& progress);
    // Counts an entry's bytes against the database's and the session's limits.
    void CountRead(const char* call, const CPalmDatabase& db, std::size_t bytes,
                   std::uint64_t& databaseBytes);
    void WriteBlock(std::uint8_t command, std::uint8_t handle,
                    const std::vector<std::uint8_t>& block);

    ITransport& m_transport;
    SDlpLimits m_limits;
    std::uint64_t m_qwSessionBytes = 0;
    std::uint16_t m_wHandheldVersion = 0;
};

// The DLP date's 8 bytes as a Palm date (seconds since 1904), and back; year 0 is 0.
std::uint32_t DlpDateToPalm(const std::vector<std::uint8_t>& dlpDate);
std::vector<std::uint8_t> PalmToDlpDate(std::uint32_t palmDate);
SDlpDatabaseInfo DatabaseInfoFromFields(const CDlpFields& fields);
