#include "handheld/syncmgr/SyncManager.h"

#include <exception>
#include <functional>

#include "handheld/syncmgr/CSyncSession.h"
#include "handheld/syncmgr/CurrentSession.h"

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
        session->Log().Add(error.what(), kLogActivityText, false);
        return kSyncErrGeneric;
    }
}

// Runs a call on an open database of the session.
SyncResult OnDatabase(std::uint8_t dbHandle,
                      const std::function<SyncResult(COpenDatabase&)>& call) {
    return OnSession([&](CSyncSession& session) {
        COpenDatabase* db = session.Databases().Find(dbHandle);
        return db == nullptr ? kSyncErrBadArgument : call(*db);
    });
}

SyncResult OnRecord(SyncRecordBlock* block,
                    const std::function<SyncResult(COpenDatabase&, SyncRecordBlock&)>& call) {
    if (block == nullptr) {
        return CurrentSyncSession() == nullptr ? kSyncErrNotConnected : kSyncErrBadArgument;
    }
    return OnDatabase(block->dbHandle, [&](COpenDatabase& db) {
        const SyncResult result = call(db, *block);
        if (result == kSyncOk) {
            CurrentSyncSession()->NoteRecordDone(db);
        }
        return result;
    });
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
    return OnSession([&](CSyncSession& session) {
        if (dbHandle == nullptr) {
            return kSyncErrBadArgument;
        }
        return session.Noted(session.Databases().Open(name, card, mode, *dbHandle));
    });
}

SyncResult SmCreateDatabase(SyncCreateDbBlock* block) {
    return OnSession([&](CSyncSession& session) {
        return block == nullptr ? kSyncErrBadArgument
                                : session.Noted(session.Databases().Create(*block));
    });
}

SyncResult SmCloseDatabase(std::uint8_t dbHandle) {
    return OnSession(
        [&](CSyncSession& session) { return session.Noted(session.Databases().Close(dbHandle)); });
}

SyncResult SmDeleteDatabase(const char* name, int card) {
    return OnSession([&](CSyncSession& session) {
        return session.Noted(session.Databases().Delete(name, card));
    });
}

SyncResult SmPurgeAllRecords(std::uint8_t dbHandle) {
    return OnDatabase(dbHandle, [](COpenDatabase& db) { return db.PurgeAll(); });
}

SyncResult SmResetSyncFlags(std::uint8_t dbHandle) {
    return OnDatabase(dbHandle, [](COpenDatabase& db) { return db.ResetSyncFlags(); });
}

SyncResult SmPurgeDeletedRecords(std::uint8_t dbHandle) {
    return OnDatabase(dbHandle, [](COpenDatabase& db) { return db.PurgeDeleted(); });
}

SyncResult SmReadNextModifiedRecord(SyncRecordBlock* block) {
    return OnRecord(block,
                    [](COpenDatabase& db, SyncRecordBlock& b) { return db.ReadNextModified(b); });
}

SyncResult SmReadRecordByIndex(SyncRecordBlock* block) {
    return OnRecord(block, [](COpenDatabase& db, SyncRecordBlock& b) { return db.ReadByIndex(b); });
}

SyncResult SmWriteRecord(SyncRecordBlock* block) {
    return OnRecord(block, [](COpenDatabase& db, SyncRecordBlock& b) { return db.Write(b); });
}

SyncResult SmDeleteRecord(SyncRecordBlock* block) {
    return OnRecord(block, [](COpenDatabase& db, SyncRecordBlock& b) { return db.Delete(b); });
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
        session->Log().Add(text, activity, timeStamp != 0);
    }
}

} // extern "C"
