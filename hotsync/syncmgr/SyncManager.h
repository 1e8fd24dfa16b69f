#pragma once

// The Sync Manager and HotSync log library: what a conduit module loaded by the HotSync Manager
// (the `hotsync` command) calls to reach the handheld during a HotSync. Built as the shared
// library ovsyncmgr, linked by both the `hotsync` command and the conduit modules, so that the
// session the command opens is the one the conduit's calls work on.
//
// Every call works on the session that BeginSyncSession opened in this process and answers
// kSyncErrNotConnected outside one. Results are 32-bit: 0 success, kSyncErrNotFound for a
// database or record that is absent or when no record is left; other values are failures that
// the conduit passes on unchanged. Calls are made from the thread that runs the conduit.

#include <cstdint>

using SyncResult = std::uint32_t;

inline constexpr SyncResult kSyncOk = 0;
inline constexpr SyncResult kSyncErrGeneric = 0x4001; // also the conduit's own generic failure
inline constexpr SyncResult kSyncErrNotFound = 0x4003;
inline constexpr SyncResult kSyncErrNotConnected = 0x4010;
inline constexpr SyncResult kSyncErrBadArgument = 0x4011;
inline constexpr SyncResult kSyncErrTooMany = 0x4012; // no free database handle
inline constexpr SyncResult kSyncErrBufferTooSmall = 0x4013;
inline constexpr SyncResult kSyncErrReadOnly = 0x4014; // in ROM, or not opened for writing
inline constexpr SyncResult kSyncErrExists = 0x4015;   // create: a database of that name exists
inline constexpr SyncResult kSyncErrDevice = 0x4016;   // the device folder could not be written
                                                       // (also a remote call that failed so)
inline constexpr SyncResult kSyncErrInUse = 0x4017;    // the database is open already

// Record attributes in SyncRecordBlock::attributes.
inline constexpr std::uint8_t kSyncRecordDeleted = 0x80;
inline constexpr std::uint8_t kSyncRecordModified = 0x40;

// Open modes of SmOpenDatabase (the conduit passes all three).
inline constexpr std::uint8_t kSyncModeRead = 0x80;
inline constexpr std::uint8_t kSyncModeWrite = 0x40;
inline constexpr std::uint8_t kSyncModeExclusive = 0x20;

// One record going to or coming from the handheld. The conduit zeroes the block, sets the
// handle, the buffer and its capacity, and for writing the data size and record id (0 makes a
// new record, whose id comes back in recordId). Reading fills recordId, recordIndex, attributes,
// category and dataSize; a record larger than the capacity answers kSyncErrBufferTooSmall.
struct SyncRecordBlock {
    std::uint8_t dbHandle = 0;
    std::uint32_t recordId = 0;
    std::uint16_t recordIndex = 0;
    std::uint8_t attributes = 0;
    std::uint16_t category = 0;
    std::uint32_t dataSize = 0;
    std::uint16_t bufferCapacity = 0;
    std::uint8_t* buffer = nullptr;
};

// A database to make in RAM (card 0). The name is NUL-terminated within its 32 bytes.
struct SyncCreateDbBlock {
    std::uint8_t dbHandle = 0; // out
    std::uint32_t creator = 0;
    std::uint16_t flags = 0; // 0: a record database
    std::uint16_t card = 0;
    char name[32] = {};
    std::uint32_t type = 0;
    std::uint16_t version = 0;
};

// A remote call to a handheld application, carried out on the device at once. The parameter
// block is passed byte for byte (the application reads its numbers big-endian).
struct SyncRemoteCallBlock {
    std::uint32_t creator = 0; // the application, 'OVRQ'
    std::uint32_t type = 0;    // 'appl'
    std::uint16_t actionCode = 0;
    std::uint32_t paramSize = 0;
    const void* params = nullptr;
    std::uint32_t resultSize = 0;
    void* result = nullptr;
};

// What a database search found.
struct SyncFoundDb {
    char name[32] = {};
    std::uint32_t creator = 0;
    std::uint32_t type = 0;
    std::uint16_t attributes = 0;
    std::uint16_t card = 0;
};

// Search flags of SyncFindDbByTypeCreator: the first call starts a new search.
inline constexpr std::uint8_t kSyncFindNewSearch = 0x80;
// Option flags: search RAM and ROM databases (the conduit passes both).
inline constexpr std::uint8_t kSyncFindRam = 0x80;
inline constexpr std::uint8_t kSyncFindRom = 0x40;

extern "C" {

SyncResult SmRegisterConduit(std::uint32_t* handle);
SyncResult SmUnregisterConduit(std::uint32_t handle);
SyncResult SmOpenDatabase(const char* name, int card, std::uint8_t* dbHandle, std::uint8_t mode);
SyncResult SmCreateDatabase(SyncCreateDbBlock* block);
SyncResult SmCloseDatabase(std::uint8_t dbHandle);
SyncResult SmDeleteDatabase(const char* name, int card);
SyncResult SmPurgeAllRecords(std::uint8_t dbHandle);
// End-of-pass housekeeping: clears the modified marks, then drops records marked deleted.
SyncResult SmResetSyncFlags(std::uint8_t dbHandle);
SyncResult SmPurgeDeletedRecords(std::uint8_t dbHandle);
SyncResult SmReadNextModifiedRecord(SyncRecordBlock* block);
SyncResult SmReadRecordByIndex(SyncRecordBlock* block);
SyncResult SmWriteRecord(SyncRecordBlock* block);
SyncResult SmDeleteRecord(SyncRecordBlock* block);
SyncResult SyncCallRemoteModule(SyncRemoteCallBlock* block);
// Finds the databases of a type (and creator; 0 means any), one per call: kSyncFindNewSearch
// in searchFlags starts over; kSyncErrNotFound when none is left.
SyncResult SyncFindDbByTypeCreator(std::uint8_t optionFlags, std::uint8_t searchFlags,
                                   std::uint32_t type, std::uint32_t creator, SyncFoundDb* found);

// The HotSync log: one entry of text with an activity code, time-stamped on request.
void LogAddEntry(const char* text, int activity, int timeStamp);

} // extern "C"

// Activity codes of LogAddEntry. The HotSync log writes each of these in words; any other code
// shows as its number.
inline constexpr int kLogActivityText = 0;       // plain text
inline constexpr int kLogActivitySyncDone = 2;   // the conduit finished without error
inline constexpr int kLogActivitySyncFailed = 3; // the conduit failed
// Work the HotSync could not do (a queued file that could not be installed, say), one entry each
// naming what failed: the HotSync completes with errors even when every conduit answers 0.
inline constexpr int kLogActivityError = 4;
// The conduit's completion entry, written whatever its result (which the HotSync Manager logs).
inline constexpr int kLogActivityConduitFinished = 20;
