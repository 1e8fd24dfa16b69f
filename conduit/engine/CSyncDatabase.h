#pragma once

#include <cstdint>
#include <string>

#include "conduit/engine/CSyncProperties.h"
#include "conduit/engine/ISyncManager.h"

// The one handheld database a sync stage works on: its name and the open handle (0 when none is
// open). Closed when the object goes.
class CSyncDatabase {
public:
    static constexpr std::size_t kMaxNameLength = 254;
    // Open mode: read, write, exclusive.
    static constexpr std::uint8_t kOpenMode = kSyncModeRead | kSyncModeWrite | kSyncModeExclusive;

    CSyncDatabase(ISyncManager& manager, const CSyncProperties& properties);
    ~CSyncDatabase();
    CSyncDatabase(const CSyncDatabase&) = delete;
    CSyncDatabase& operator=(const CSyncDatabase&) = delete;

    void SetName(std::string name);
    const std::string& Name() const { return m_strName; }

    // Opens the database on card 0. An absent one is created (with the creator, card and type
    // of the sync properties) unless the sync action is 2, handheld overwrites desktop, where an
    // absent database is the answer kSyncErrNotFound. Any failure leaves no handle held.
    SyncResult Open();
    // False when the database's changes could not be written back to the handheld.
    bool Close();
    // Whether some close of this database failed.
    bool WriteFailed() const { return m_bWriteFailed; }

    std::uint8_t Handle() const { return m_handle; }

private:
    SyncResult Create();

    ISyncManager& m_manager;
    const CSyncProperties& m_properties;
    std::string m_strName;
    std::uint8_t m_handle = 0;
    bool m_bWriteFailed = false;
};
