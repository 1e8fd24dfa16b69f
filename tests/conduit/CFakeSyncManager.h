#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "conduit/engine/ISyncManager.h"

// An in-memory handheld behind the conduit's Sync Manager interface: databases of records with
// modified and deleted marks, every remote call and HotSync log entry recorded. The handheld
// application's icon export (60008) is served from iconExports.
struct FakeRecord {
    std::uint32_t id = 0;
    std::uint8_t attributes = 0;
    std::vector<std::uint8_t> data;
};

struct FakeDatabase {
    std::uint32_t creator = 0;
    std::uint32_t type = 0;
    std::uint16_t card = 0;
    std::vector<FakeRecord> records;
    bool created = false; // made by the conduit
};

struct FakeRemoteCall {
    std::uint32_t creator = 0;
    std::uint32_t type = 0;
    std::uint16_t action = 0;
    std::vector<std::uint8_t> params;
};

struct FakeLogEntry {
    std::string text;
    int activity = 0;
    int timeStamp = 0;
};

class CFakeSyncManager : public ISyncManager {
public:
    // Every Sync Manager call by name, in order.
    std::vector<std::string> calls;
    std::map<std::string, FakeDatabase> databases;
    std::vector<FakeRemoteCall> remoteCalls;
    std::vector<FakeLogEntry> logEntries;
    SyncResult registerResult = kSyncOk;
    // What closing a database answers (a database that cannot be written back).
    SyncResult closeResult = kSyncOk;
    bool registered = false;
    int recordWrites = 0;
    // Runs for each remote call, as the handheld application would.
    std::function<void(const FakeRemoteCall&)> onRemoteCall;
    // The result of each remote call, as the handheld application answers; 0 when unset.
    std::function<SyncResult(const FakeRemoteCall&)> remoteResult;
    // What request 60008 adds to OVIconTemp (made when absent) for each creator it names.
    std::map<std::uint32_t, std::vector<std::vector<std::uint8_t>>> iconExports;

    FakeDatabase& AddDatabase(const std::string& name);
    // An application database ('appl') of that creator.
    FakeDatabase& AddApplication(const std::string& name, std::uint32_t creator);
    void AddRecord(const std::string& database, std::uint32_t id, std::uint8_t attributes,
                   std::vector<std::uint8_t> data);
    std::vector<std::uint16_t> RemoteActions() const;
    int OpenHandles() const { return static_cast<int>(m_open.size()); }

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

private:
    struct OpenDb {
        std::string name;
        std::size_t modifiedCursor = 0;
    };
    OpenDb* Find(std::uint8_t handle);
    std::uint8_t NewHandle(const std::string& name);
    static SyncResult Deliver(const FakeRecord& record, SyncRecordBlock* block);
    void ExportIcons(const FakeRemoteCall& call);

    std::map<std::uint8_t, OpenDb> m_open;
    std::uint32_t m_nextRecordId = 0x00A00000;
    std::size_t m_findCursor = 0; // databases passed by the current search
};
