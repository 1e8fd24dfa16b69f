#pragma once

#include <cstdint>

#include "hotsync/syncmgr/ConduitInterface.h"

// The sync properties record the HotSync Manager hands a conduit's OpenConduit
// (SyncPropertiesLayout).
class CSyncPropertiesRecord {
public:
    // Throws CHotSyncFailure when the folder does not fit its field.
    explicit CSyncPropertiesRecord(const SyncPropertiesFields& fields);

    std::uint8_t* Data() { return m_bytes.data(); }

private:
    SyncPropertiesBytes m_bytes{};
};
