#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "handheld/pdb/CPalmDatabase.h"
#include "hotsync/syncmgr/CHandheldLink.h"
#include "hotsync/syncmgr/SyncManager.h"

// The databases the conduits of a HotSync hold open on the handheld, by the handheld's
// one-byte handles, and the Sync Manager's calls on them and their records as DLP calls. The
// Sync Manager's own rules stand in front of the handheld's: only card 0 holds databases, a
// database is open at most once (kSyncErrInUse) and up to kMaxOpen at a time, names fit the
// 32-byte header field, a record block must hold what it says. A record larger than the
// conduit's buffer answers kSyncErrBufferTooSmall and stays the next one to read.
class CHandheldDatabases {
public:
    static constexpr std::size_t kMaxOpen = 32;

    explicit CHandheldDatabases(CHandheldLink& link) : m_link(link) {}

    SyncResult Open(const char* name, int card, std::uint8_t mode, std::uint8_t& handle);
    // Makes an empty database on the handheld and opens it for writing.
    SyncResult Create(SyncCreateDbBlock& block);
    SyncResult Close(std::uint8_t handle);
    SyncResult Delete(const char* name, int card);
    // Closes every database still open; the first failure, or kSyncOk.
    SyncResult CloseAll();

    SyncResult PurgeAll(std::uint8_t handle);
    SyncResult ResetSyncFlags(std::uint8_t handle);
    SyncResult PurgeDeleted(std::uint8_t handle);
    SyncResult ReadNextModified(SyncRecordBlock& block);
    SyncResult ReadByIndex(SyncRecordBlock& block);
    SyncResult Write(SyncRecordBlock& block);
    SyncResult DeleteRecord(const SyncRecordBlock& block);

    bool IsOpen(std::uint8_t handle) const { return m_open.contains(handle); }
    const std::string& Name(std::uint8_t handle) const { return m_open.at(handle).m_strName; }
    // The records the database holds in count, asked of the handheld when not known; the
    // result of asking.
    SyncResult RecordCount(std::uint8_t handle, std::size_t& count);
    // An application on the handheld ran: what is kept of the open databases may be old.
    void ForgetWhatIsKept();

private:
    struct SOpen {
        std::string m_strName;
        std::optional<std::size_t> m_recordCount;
        // A modified record read but too large for the conduit's buffer: the next one to read.
        std::optional<SDlpIndexedRecord> m_pending;
    };

    // The open database of the handle, or nullptr.
    SOpen* Find(std::uint8_t handle);
    bool IsOpen(const std::string& name) const;
    // The name of a database on card 0 that is not open, read from a conduit's text.
    SyncResult ClosedDatabaseName(const char* name, int card, std::string& dbName) const;
    // Runs a call on an open database's handle.
    SyncResult OnOpen(std::uint8_t handle, const std::function<void(SOpen&)>& calls);

    CHandheldLink& m_link;
    std::map<std::uint8_t, SOpen> m_open;
};
