#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

// What a HotSync is doing, as the Sync Manager sees the conduits' calls; the HotSync Manager
// shows it while the HotSync runs.
struct CSyncActivity {
    std::string m_strDatabase;      // the database whose records were read or written last
    std::size_t m_nRecordsDone = 0; // records of it read or written since it was opened
    std::size_t m_nRecordCount = 0; // records it holds
    std::size_t m_nRemoteCalls = 0; // calls to the handheld application so far
    std::uint16_t m_wLastAction = 0;
    std::uint64_t m_qwBytesSent = 0; // bytes of the calls' parameter blocks sent
};

// Told of each change of the activity; it must not call back into the Sync Manager.
using SyncActivityObserver = std::function<void(const CSyncActivity&)>;
