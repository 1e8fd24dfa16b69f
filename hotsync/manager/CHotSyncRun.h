#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "hotsync/manager/CConduitModule.h"
#include "hotsync/manager/CProgressLine.h"
#include "hotsync/manager/CUserSyncSettings.h"
#include "hotsync/manager/UserPlace.h"

// What `hotsync sync` was asked to do.
struct SSyncRequest {
    std::string user;
    std::string device;                 // empty: the device of the user's last HotSync
    std::optional<std::int32_t> action; // overrides the user's action for this HotSync
    std::vector<std::string> conduits;  // module paths; empty: the default conduit
    bool quiet = false;                 // no progress line, even on a terminal
};

// One HotSync, as the HotSync Manager runs it: holds the HotSync-in-progress lock, opens the
// Sync Manager session on the device with the user's HotSync log, installs the user's queued
// files into RAM, then runs each conduit's OpenConduit with the sync properties record. A
// temporary action is used once and reverts to the permanent one.
class CHotSyncRun {
public:
    explicit CHotSyncRun(SSyncRequest request);

    // The exit code of the command: 0 when every conduit answered 0 and nothing went wrong
    // with the handheld.
    int Run();
    // What went wrong, for the command's error line: each conduit that failed or completed with
    // errors, what went wrong with the handheld; empty after a HotSync that completed.
    std::string FailureText() const;

private:
    std::string ChooseDevice() const;
    void ClaimDevice(const std::string& folder) const;
    // Removes the temporary files of saves that a killed HotSync (or desktop program) left in
    // the user data folder. Run under the HotSync lock.
    void RemoveStaleUserDataSaves() const;
    // Installs the queue and runs the conduits in a Sync Manager session; true when every
    // conduit answered 0 and nothing went wrong with the handheld (m_failures tells what did).
    bool RunSession(const std::string& device, const std::vector<std::string>& conduits,
                    std::int32_t action);
    // What went wrong with the conduit, naming it ("Orvane failed with 0x4001", "Orvane
    // completed with errors ...", a conduit that cannot be loaded); empty when it answered 0
    // without an error entry in the HotSync log.
    std::string RunConduit(const std::string& path, std::int32_t action,
                           CProgressLine& progress) const;

    SSyncRequest m_request;
    SUserPlace m_user;
    CUserSyncSettings m_settings;
    std::vector<std::string> m_failures;
};
