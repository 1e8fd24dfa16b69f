#pragma once

#include "conduit/engine/ISyncManager.h"

// The Sync Manager of the running HotSync: forwards every call to the ovsyncmgr library that
// the HotSync Manager loaded this module into.
class CSyncManagerLibrary : public ISyncManager {
public:
    SyncResult Register(std::uint32_t* handle) override;
    SyncResult Unregister(std::uint32_t handle) override;
    SyncResult OpenDatabase(const char* name, int card, std::uint8_t* dbHandle,
                            std::uint8_t mode) override;
    SyncResult CreateDatabase(SyncCreateDbBlock* block) override;
    SyncResult CloseDatabase(std::uint8_t dbHandle) override;
    SyncResult DeleteDatabase(const char* name, int card) override;
    SyncResult PurgeAllRecords(std::uint8_t dbHandle) override;
    SyncResult ResetSyncFlags(std::uint8_t dbHandle) override;
    SyncResult PurgeDeletedRecords(std::uint8_t dbHandle) override;
    SyncResult ReadNextModifiedRecord(SyncRecordBlock* block) override;
    SyncResult ReadRecordByIndex(SyncRecordBlock* block) override;
    SyncResult WriteRecord(SyncRecordBlock* block) override;
    SyncResult DeleteRecord(SyncRecordBlock* block) override;
    SyncResult CallRemoteModule(SyncRemoteCallBlock* block) override;
    SyncResult FindDbByTypeCreator(std::uint8_t optionFlags, std::uint8_t searchFlags,
                                   std::uint32_t type, std::uint32_t creator,
                                   SyncFoundDb* found) override;
    void LogAddEntry(const char* text, int activity, int timeStamp) override;
};
