#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "handheld/dlpserver/CFailingCalls.h"
#include "hotsync/manager/CConduitModule.h"
#include "hotsync/manager/CNetHotSync.h"
#include "hotsync/manager/CProgressLine.h"
#include "hotsync/manager/CUserSyncSettings.h"
#include "hotsync/manager/UserPlace.h"

class ITransport;

// What `hotsync sync` was asked to do.
struct SSyncRequest {
    std::string user;   // empty: the user of the handheld that connects
    std::string device; // empty: the device of the user's last HotSync
    // A handheld that connects (network, serial line, USB) in place of a device folder.
    std::optional<SNetSyncOptions> connection;
    // The user of a handheld that connects becomes a HotSync user when not one yet.
    bool newUser = false;
    // When not empty, the only users whose handhelds may HotSync.
    std::vector<std::string> allowed;
    std::optional<std::int32_t> action; // overrides the user's action for this HotSync
    std::vector<std::string> conduits;  // module paths; empty: the default conduit
    bool quiet = false;                 // no progress line, even on a terminal
    CFailingCalls failing;              // the simulated handheld's calls to fail (testing aid)
};

// One HotSync, as the HotSync Manager runs it: holds the HotSync-in-progress lock, opens the
// Sync Manager session on the handheld with the user's HotSync log, installs the user's queued
// files into RAM, then runs each conduit's OpenConduit with the sync properties record its
// registration makes. A temporary action is used once and reverts to the permanent one. The
// handheld is a simulated one held in this process, or one that connects: then its user
// information says whose HotSync it is.
class CHotSyncRun {
public:
    explicit CHotSyncRun(SSyncRequest request);

    // The exit code of the command: 0 when every conduit answered 0 and nothing went wrong
    // with the handheld.
    int Run();
    // The HotSync of a handheld already connected (by `hotsync serve`), as Run carries out the
    // request's connection.
    int RunConnected(ITransport& transport, const std::string& connection);
    // The HotSync user, once known (a handheld that connects tells it); else empty.
    const std::string& UserName() const { return m_user.name; }
    // What went wrong, for the command's error line: each conduit that failed or completed with
    // errors, what went wrong with the handheld; empty after a HotSync that completed.
    std::string FailureText() const;

private:
    // The handheld as the session reaches it.
    struct SHandheld {
        ITransport& transport;
        std::string description; // for the HotSync log: which handheld, how it is reached
        // Makes what the handheld wrote durable (a simulated handheld's flush); may be empty.
        std::function<void()> settle;
        // What went wrong on the handheld that DLP could not tell; may be empty.
        std::function<std::vector<std::string>()> problems;
    };

    int RunOnDevice();
    int WaitAndRunConnected();
    // The HotSync of the handheld that connected; the exit code.
    int SyncConnected(ITransport& transport, const std::string& connection,
                      const std::vector<std::string>& conduits);
    // Whose HotSync it is, by the handheld's user information (the user id, then the name) and
    // the request; throws CHotSyncFailure, having written nothing, when it is refused. Whether
    // the handheld has no user yet (it gets the HotSync user's).
    bool TakeHandheldUser(const SHandheldIdentity& identity);
    std::string ChooseDevice() const;
    void ClaimDevice(const std::string& folder) const;
    // Removes the temporary files of saves that a killed HotSync (or desktop program) left in
    // the conduits' folders of the user. Run under the HotSync lock.
    void RemoveStaleUserDataSaves(const std::vector<std::string>& conduits) const;
    // Installs the queue and runs the conduits in a Sync Manager session; true when every
    // conduit answered 0 and nothing went wrong with the handheld (m_failures tells what did).
    bool RunSession(const SHandheld& handheld, const std::vector<std::string>& conduits,
                    std::int32_t action);
    void InstallQueue(const SHandheld& handheld);
    // What went wrong with the conduit, naming it ("Orvane failed with 0x4001", "Orvane
    // completed with errors ...", a conduit that cannot be loaded); empty when it answered 0
    // without an error entry in the HotSync log.
    std::string RunConduit(const std::string& path, std::int32_t action,
                           CProgressLine& progress) const;
    // Ends with the outcome line; the exit code.
    int Conclude(bool allDone);

    SSyncRequest m_request;
    SUserPlace m_user;
    CUserSyncSettings m_settings;
    std::vector<std::string> m_failures;
};
