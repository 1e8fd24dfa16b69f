#include "tests/conduit/CFakeSyncManager.h"

#include <algorithm>
#include <cstring>

#include "palm/BigEndian.h"
#include "palm/FourCharCode.h"

FakeDatabase& CFakeSyncManager::AddDatabase(const std::string& name) {
    return databases[name];
}

FakeDatabase& CFakeSyncManager::AddApplication(const std::string& name, std::uint32_t creator) {
    FakeDatabase& database = databases[name];
    database.creator = creator;
    database.type = PalmCode("appl");
    return database;
}

void CFakeSyncManager::AddRecord(const std::string& database, std::uint32_t id,
                                 std::uint8_t attributes, std::vector<std::uint8_t> data) {
    databases[database].records.push_back({id, attributes, std::move(data)});
}

std::vector<std::uint16_t> CFakeSyncManager::RemoteActions() const {
    std::vector<std::uint16_t> actions;
    for (const FakeRemoteCall& call : remoteCalls) {
        actions.push_back(call.action);
    }
    return actions;
}

SyncResult CFakeSyncManager::Register(std::uint32_t* handle) {
    calls.push_back("Register");
    if (registerResult != kSyncOk) {
        return registerResult;
    }
    *handle = 77;
    registered = true;
    return kSyncOk;
}

SyncResult CFakeSyncManager::Unregister(std::uint32_t handle) {
    calls.push_back("Unregister");
    registered = registered && handle != 77;
    return kSyncOk;
}

CFakeSyncManager::OpenDb* CFakeSyncManager::Find(std::uint8_t handle) {
    auto found = m_open.find(handle);
    return found == m_open.end() ? nullptr : &found->second;
}

std::uint8_t CFakeSyncManager::NewHandle(const std::string& name) {
    std::uint8_t handle = 1;
    while (m_open.count(handle) != 0) {
        ++handle;
    }
    m_open[handle] = {name, 0};
    return handle;
}

SyncResult CFakeSyncManager::OpenDatabase(const char* name, int card, std::uint8_t* dbHandle,
                                          std::uint8_t mode) {
    calls.push_back(std::string("OpenDatabase ") + name);
    if (card != 0 || mode != 0xE0) {
        return kSyncErrBadArgument;
    }
    if (databases.count(name) == 0) {
        return kSyncErrNotFound;
    }
    *dbHandle = NewHandle(name);
    return kSyncOk;
}

SyncResult CFakeSyncManager::CreateDatabase(SyncCreateDbBlock* block) {
    const std::string name(block->name, strnlen(block->name, sizeof block->name));
    calls.push_back("CreateDatabase " + name);
    FakeDatabase& database = databases[name];
    database.creator = block->creator;
    database.type = block->type;
    database.card = block->card;
    database.created = true;
    block->dbHandle = NewHandle(name);
    return kSyncOk;
}

SyncResult CFakeSyncManager::CloseDatabase(std::uint8_t dbHandle) {
    calls.push_back("CloseDatabase");
    return m_open.erase(dbHandle) == 1 ? closeResult : kSyncErrBadArgument;
}

SyncResult CFakeSyncManager::DeleteDatabase(const char* name, int) {
    calls.push_back(std::string("DeleteDatabase ") + name);
    return databases.erase(name) == 1 ? kSyncOk : kSyncErrNotFound;
}

SyncResult CFakeSyncManager::PurgeAllRecords(std::uint8_t dbHandle) {
    calls.push_back("PurgeAllRecords");
    OpenDb* open = Find(dbHandle);
    if (open == nullptr) {
        return kSyncErrBadArgument;
    }
    databases[open->name].records.clear();
    return kSyncOk;
}

SyncResult CFakeSyncManager::ResetSyncFlags(std::uint8_t dbHandle) {
    calls.push_back("ResetSyncFlags");
    OpenDb* open = Find(dbHandle);
    if (open == nullptr) {
        return kSyncErrBadArgument;
    }
    for (FakeRecord& record : databases[open->name].records) {
        record.attributes &= static_cast<std::uint8_t>(~kSyncRecordModified);
    }
    open->modifiedCursor = 0;
    return kSyncOk;
}

SyncResult CFakeSyncManager::PurgeDeletedRecords(std::uint8_t dbHandle) {
    calls.push_back("PurgeDeletedRecords");
    OpenDb* open = Find(dbHandle);
    if (open == nullptr) {
        return kSyncErrBadArgument;
    }
    std::erase_if(databases[open->name].records, [](const FakeRecord& record) {
        return (record.attributes & kSyncRecordDeleted) != 0;
    });
    return kSyncOk;
}

SyncResult CFakeSyncManager::Deliver(const FakeRecord& record, SyncRecordBlock* block) {
    if (record.data.size() > block->bufferCapacity) {
        return kSyncErrBufferTooSmall;
    }
    block->recordId = record.id;
    block->attributes = record.attributes;
    block->dataSize = static_cast<std::uint32_t>(record.data.size());
    std::copy(record.data.begin(), record.data.end(), block->buffer);
    return kSyncOk;
}

SyncResult CFakeSyncManager::ReadNextModifiedRecord(SyncRecordBlock* block) {
    calls.push_back("ReadNextModifiedRecord");
    OpenDb* open = Find(block->dbHandle);
    if (open == nullptr) {
        return kSyncErrBadArgument;
    }
    const auto& records = databases[open->name].records;
    while (open->modifiedCursor < records.size()) {
        const FakeRecord& record = records[open->modifiedCursor++];
        if ((record.attributes & (kSyncRecordModified | kSyncRecordDeleted)) != 0) {
            return Deliver(record, block);
        }
    }
    return kSyncErrNotFound;
}

SyncResult CFakeSyncManager::ReadRecordByIndex(SyncRecordBlock* block) {
    calls.push_back("ReadRecordByIndex");
    OpenDb* open = Find(block->dbHandle);
    if (open == nullptr) {
        return kSyncErrBadArgument;
    }
    const auto& records = databases[open->name].records;
    if (block->recordIndex >= records.size()) {
        return kSyncErrNotFound;
    }
    return Deliver(records[block->recordIndex], block);
}

SyncResult CFakeSyncManager::WriteRecord(SyncRecordBlock* block) {
    calls.push_back("WriteRecord");
    OpenDb* open = Find(block->dbHandle);
    if (open == nullptr || block->dataSize > block->bufferCapacity) {
        return kSyncErrBadArgument;
    }
    ++recordWrites;
    auto& records = databases[open->name].records;
    std::vector<std::uint8_t> data(block->buffer, block->buffer + block->dataSize);
    if (block->recordId == 0) {
        block->recordId = m_nextRecordId++;
    }
    auto found = std::find_if(records.begin(), records.end(),
                              [&](const FakeRecord& r) { return r.id == block->recordId; });
    if (found == records.end()) {
        records.push_back({block->recordId, 0, std::move(data)});
    } else {
        found->data = std::move(data);
    }
    return kSyncOk;
}

SyncResult CFakeSyncManager::DeleteRecord(SyncRecordBlock* block) {
    calls.push_back("DeleteRecord");
    OpenDb* open = Find(block->dbHandle);
    if (open == nullptr) {
        return kSyncErrBadArgument;
    }
    const auto erased = std::erase_if(databases[open->name].records,
                                      [&](const FakeRecord& r) { return r.id == block->recordId; });
    return erased == 1 ? kSyncOk : kSyncErrNotFound;
}

SyncResult CFakeSyncManager::CallRemoteModule(SyncRemoteCallBlock* block) {
    calls.push_back("CallRemoteModule " + std::to_string(block->actionCode));
    FakeRemoteCall call{block->creator, block->type, block->actionCode, {}};
    if (block->params != nullptr) {
        const auto* params = static_cast<const std::uint8_t*>(block->params);
        call.params.assign(params, params + block->paramSize);
    }
    remoteCalls.push_back(call);
    ExportIcons(call);
    if (onRemoteCall) {
        onRemoteCall(remoteCalls.back());
    }
    return remoteResult ? remoteResult(remoteCalls.back()) : kSyncOk;
}

void CFakeSyncManager::ExportIcons(const FakeRemoteCall& call) {
    if (call.action != 60008 || call.params.size() < 4) {
        return;
    }
    const std::uint32_t count = LoadBe32(call.params.data());
    for (std::uint32_t i = 0; i < count && 8 + 4 * i <= call.params.size(); ++i) {
        const auto found = iconExports.find(LoadBe32(call.params.data() + 4 + 4 * i));
        if (found == iconExports.end()) {
            continue;
        }
        for (const std::vector<std::uint8_t>& record : found->second) {
            AddRecord("OVIconTemp", m_nextRecordId++, kSyncRecordModified, record);
        }
    }
}

SyncResult CFakeSyncManager::FindDbByTypeCreator(std::uint8_t optionFlags, std::uint8_t searchFlags,
                                                 std::uint32_t type, std::uint32_t creator,
                                                 SyncFoundDb* found) {
    calls.push_back("FindDbByTypeCreator");
    if ((optionFlags & (kSyncFindRam | kSyncFindRom)) == 0) {
        return kSyncErrBadArgument;
    }
    if ((searchFlags & kSyncFindNewSearch) != 0) {
        m_findCursor = 0;
    }
    auto database = databases.begin();
    std::advance(database, std::min(m_findCursor, databases.size()));
    for (; database != databases.end(); ++database) {
        ++m_findCursor;
        const FakeDatabase& db = database->second;
        if (db.type == type && (creator == 0 || db.creator == creator)) {
            *found = SyncFoundDb{};
            std::strncpy(found->name, database->first.c_str(), sizeof found->name - 1);
            found->creator = db.creator;
            found->type = db.type;
            found->card = db.card;
            return kSyncOk;
        }
    }
    return kSyncErrNotFound;
}

void CFakeSyncManager::LogAddEntry(const char* text, int activity, int timeStamp) {
    calls.push_back("LogAddEntry");
    logEntries.push_back({text, activity, timeStamp});
}
