#include "hotsync/syncmgr/SyncManager.h"

#include <exception>
#include <functional>

#include "hotsync/syncmgr/CSyncSession.h"
#include "hotsync/syncmgr/CurrentSession.h"

namespace {

// Runs a call on the open session; no exception crosses into the conduit.
SyncResult OnSession(const std::function<SyncResult(CSyncSession&)>& call) {
    CSyncSession* session = CurrentSyncSession();
    if (session == nullptr) {
        return kSyncErrNotConnected;
    }
    try {
        return call(*session);
    } catch (const std::exception& error) {
        session->AddLogEntry(error.what(), kLogActivityText, false);
        return kSyncErrGeneric;
    }
}

// Runs a record call on an open database of the session.
SyncResult OnRecord(SyncRecordBlock* block,
                    const std::function<SyncResult(CHandheldDatabases&, SyncRecordBlock&)>& call) {
    return OnSession([&](CSyncSession& session) {
        if (block == nullptr) {
            return kSyncErrBadArgument;
        }
        const SyncResult result = session.Noted(call(session.Databases(), *block));
        if (result == kSyncOk) {
            session.NoteRecordDone(block->dbHandle);
        }
        return result;
    });
}

// Runs a call on the databases of the session, noting its failures.
SyncResult OnDatabases(const std::function<SyncResult(CHandheldDatabases&)>& call) {
    return OnSession(
        [&](CSyncSession& session) { return session.Noted(call(session.Databases())); });
}

} // namespace

extern "C" {

SyncResult SmRegisterConduit(std::uint32_t* handle) {
    return OnSession([&](CSyncSession& session) {
        return handle == nullptr ? kSyncErrBadArgument : session.Register(*handle);
    });
}

SyncResult SmUnregisterConduit(std::uint32_t handle) {
    return OnSession([&](CSyncSession& session) { return session.Unregister(handle); });
}

SyncResult SmOpenDatabase(const char* name, int card, std::uint8_t* dbHandle, std::uint8_t mode) {
    return OnDatabases([&](CHandheldDatabases& databases) {
        return dbHandle == nullptr ? kSyncErrBadArgument
                                   : databases.Open(name, card, mode, *dbHandle);
    });
}

SyncResult SmCreateDatabase(SyncCreateDbBlock* block) {
    return OnDatabases([&](CHandheldDatabases& databases) {
        return block == nullptr ? kSyncErrBadArgument : databases.Create(*block);
    });
}

SyncResult SmCloseDatabase(std::uint8_t dbHandle) {
    return OnDatabases([&](CHandheldDatabases& databases) { return databases.Close(dbHandle); });
}

SyncResult SmDeleteDatabase(const char* name, int card) {
    return OnDatabases([&](CHandheldDatabases& databases) { return databases.Delete(name, card); });
}

SyncResult SmPurgeAllRecords(std::uint8_t dbHandle) {
    return OnDatabases([&](CHandheldDatabases& databases) { return databases.PurgeAll(dbHandle); });
}

SyncResult SmResetSyncFlags(std::uint8_t dbHandle) {
    return OnDatabases(
        [&](CHandheldDatabases& databases) { return databases.ResetSyncFlags(dbHandle); });
}

SyncResult SmPurgeDeletedRecords(std::uint8_t dbHandle) {
    return OnDatabases(
        [&](CHandheldDatabases& databases) { return databases.PurgeDeleted(dbHandle); });
}

SyncResult SmReadNextModifiedRecord(SyncRecordBlock* block) {
    return OnRecord(block, [](CHandheldDatabases& databases, SyncRecordBlock& b) {
        return databases.ReadNextModified(b);
    });
}

SyncResult SmReadRecordByIndex(SyncRecordBlock* block) {
    return OnRecord(block, [](CHandheldDatabases& databases, SyncRecordBlock& b) {
        return databases.ReadByIndex(b);
    });
}

SyncResult SmWriteRecord(SyncRecordBlock* block) {
    return OnRecord(block, [](CHandheldDatabases& databases, SyncRecordBlock& b) {
        return databases.Write(b);
    });
}

SyncResult SmDeleteRecord(SyncRecordBlock* block) {
    return OnRecord(block, [](CHandheldDatabases& databases, SyncRecordBlock& b) {
        return databases.DeleteRecord(b);
    });
}

SyncResult SyncCallRemoteModule(SyncRemoteCallBlock* block) {
    return OnSession([&](CSyncSession& session) {
        return block == nullptr ? kSyncErrBadArgument : session.CallRemote(*block);
    });
}

SyncResult SyncFindDbByTypeCreator(std::uint8_t optionFlags, std::uint8_t searchFlags,
                                   std::uint32_t type, std::uint32_t creator, SyncFoundDb* found) {
    return OnSession([&](CSyncSession& session) {
        return found == nullptr ? kSyncErrBadArgument
                                : session.Find(optionFlags, searchFlags, type, creator, *found);
    });
}

void LogAddEntry(const char* text, int activity, int timeStamp) {
    if (CSyncSession* session = CurrentSyncSession(); session != nullptr && text != nullptr) {
        session->AddLogEntry(text, activity, timeStamp != 0);
    }
}

} // extern "C"
