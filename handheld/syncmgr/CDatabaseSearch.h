#pragma once

#include <cstdint>
#include <vector>

#include "handheld/device/CRamStore.h"
#include "handheld/syncmgr/SyncManager.h"

// One search for databases by type and creator: what the device held when it started, in name
// order, handed out one per call.
class CDatabaseSearch {
public:
    // A new search: databases in RAM (kSyncFindRam) and in ROM (kSyncFindRom) of that type and
    // creator, 0 standing for any.
    void Start(const CRamStore& ram, std::uint8_t optionFlags, std::uint32_t type,
               std::uint32_t creator);
    // The next database found; kSyncErrNotFound when none is left or no search was started.
    SyncResult Next(SyncFoundDb& found);

private:
    std::vector<CRamDatabaseInfo> m_found;
    std::size_t m_next = 0;
};
