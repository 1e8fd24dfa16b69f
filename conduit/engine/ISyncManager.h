#pragma once

#include <cstdint>

#include "hotsync/syncmgr/SyncManager.h"

// The conduit's only way to the handheld and to the HotSync log: the Sync Manager calls it
// makes during a HotSync. The module binds it to the Sync Manager library
// (CSyncManagerLibrary); tests give it an in-memory handheld. Results pass through unchanged:
// 0 success, kSyncErrNotFound for an absent database or when no record is left.
class ISyncManager {
public:
    virtual ~ISyncManager() = default;

    virtual SyncResult Register(std::uint32_t* handle) = 0;
    virtual SyncResult Unregister(std::uint32_t handle) = 0;
    virtual SyncResult OpenDatabase(const char* name, int card, std::uint8_t* dbHandle,
                                    std::uint8_t mode) = 0;
    virtual SyncResult CreateDatabase(SyncCreateDbBlock* block) = 0;
    virtual SyncResult CloseDatabase(std::uint8_t dbHandle) = 0;
    virtual SyncResult DeleteDatabase(const char* name, int card) = 0;
    virtual SyncResult PurgeAllRecords(std::uint8_t dbHandle) = 0;
    // End-of-pass housekeeping: clears the modified marks, then drops deleted records.
    virtual SyncResult ResetSyncFlags(std::uint8_t dbHandle) = 0;
    virtual SyncResult PurgeDeletedRecords(std::uint8_t dbHandle) = 0;
    virtual SyncResult ReadNextModifiedRecord(SyncRecordBlock* block) = 0;
    virtual SyncResult ReadRecordByIndex(SyncRecordBlock* block) = 0;
    virtual SyncResult WriteRecord(SyncRecordBlock* block) = 0;
    virtual SyncResult DeleteRecord(SyncRecordBlock* block) = 0;
    virtual SyncResult CallRemoteModule(SyncRemoteCallBlock* block) = 0;
    virtual SyncResult FindDbByTypeCreator(std::uint8_t optionFlags, std::uint8_t searchFlags,
                                           std::uint32_t type, std::uint32_t creator,
                                           SyncFoundDb* found) = 0;
    virtual void LogAddEntry(const char* text, int activity, int timeStamp) = 0;
};
