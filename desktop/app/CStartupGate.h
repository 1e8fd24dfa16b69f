#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/ipc/CNamedMutex.h"

// Why the program must not start.
enum class EStartupRefusal {
    None,
    AlreadyRunning,    // another copy holds the "OVPROAPP" mutex: say so (kMsgAlreadyRunning), end
    HotSyncInProgress, // tell the user (kMsgHotSyncRunning) and end
};

// The checks before anything is shown: one running copy only, and none while a HotSync runs.
// The gate holds the program's mutex for as long as it lives; keep it for the whole run.
class CStartupGate {
public:
    static constexpr const char* kMutexName = kDesktopMutexName;

    CStartupGate();
    ~CStartupGate();
    CStartupGate(const CStartupGate&) = delete;
    CStartupGate& operator=(const CStartupGate&) = delete;

    // Takes the mutex, then lists the program where a HotSync looks for windows to close
    // (announce), then asks the HotSync status. In this order no HotSync can slip between the
    // check and the listing: one that started before the query is seen by it, one that starts
    // after finds the program listed and closes it before it reads the data.
    EStartupRefusal Check(const std::function<void()>& announce = {});

    // The decision from what the mutex and the status query said: only a status query that
    // succeeded (0) with status 1 means a HotSync is in progress.
    static EStartupRefusal Decide(bool mutexExisted, int statusResult, std::uint32_t status);

private:
    std::unique_ptr<CNamedMutex> m_mutex;
};
