#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "hotsync/dlp/ITransport.h"
#include "hotsync/syncmgr/CHandheldDatabases.h"
#include "hotsync/syncmgr/CHandheldLink.h"
#include "hotsync/syncmgr/CHotSyncLog.h"
#include "hotsync/syncmgr/CSyncActivity.h"
#include "hotsync/syncmgr/IApplicationStandIn.h"
#include "hotsync/syncmgr/SyncManager.h"

// One HotSync as the Sync Manager sees it: the DLP session with the handheld, the databases
// the conduits hold open on it, the registered conduits, a database search and the HotSync log.
// The Sync Manager calls of SyncManager.h land here and go to the handheld as DLP calls.
class CSyncSession {
public:
    // Reads the handheld's system information (its DLP version). Throws CDlpProtocolError when
    // the handheld does not answer.
    CSyncSession(ITransport& transport, const std::string& logPath);
    CSyncSession(const CSyncSession&) = delete;
    CSyncSession& operator=(const CSyncSession&) = delete;

    // Each conduit registered opens a conduit on the handheld (DLP's OpenConduit).
    SyncResult Register(std::uint32_t& handle);
    SyncResult Unregister(std::uint32_t handle);
    CHandheldDatabases& Databases() { return m_databases; }
    SyncResult CallRemote(const SyncRemoteCallBlock& block);
    SyncResult Find(std::uint8_t optionFlags, std::uint8_t searchFlags, std::uint32_t type,
                    std::uint32_t creator, SyncFoundDb& found);
    // DLP calls of the HotSync Manager's own, run as a Sync Manager call's (RunSyncSessionCalls).
    SyncResult RunOwnCalls(const std::string& what, const std::function<void(CDlpSession&)>& calls,
                           std::string* failure);
    // An entry of the HotSync log; those of a conduit's outcome go to the handheld's own log
    // too, at the end of the session.
    void AddLogEntry(const std::string& text, int activity, bool timeStamp);
    const CHotSyncLog& Log() const { return m_log; }

    // Closes what is still open, gives the handheld its log and ends the sync (DLP's
    // EndOfSync), once; answers what went wrong with the handheld in the session, one phrase
    // each: the first failure of the handheld's memory, a connection that broke off, a failed
    // end of the sync. Empty when nothing did. The HotSync log stays open.
    std::vector<std::string> Finish();

    // A failed call worth telling the user of goes into the HotSync log.
    SyncResult Noted(SyncResult result);

    void SetObserver(SyncActivityObserver observer) { m_observer = std::move(observer); }
    // What carries out the requests to applications the handheld answers "not found" for, by
    // creator.
    void SetStandIns(std::map<std::uint32_t, ApplicationStandInMaker> makers) {
        m_standInMakers = std::move(makers);
    }
    // A record of the database open as handle was read or written.
    void NoteRecordDone(std::uint8_t handle);

private:
    void NoteDeviceFailure(const std::string& why);
    void EndOnHandheld();
    // The lines of an application's answer, each an entry of the HotSync log; the first names
    // the action when it failed.
    void LogAnswer(std::uint16_t action, const SDlpAppAnswer& answer);
    // The application's answer, from the handheld or, when it has no such application, from
    // the creator's stand-in; once one stood in, the handheld is not asked again.
    SDlpAppAnswer CallApplication(const SyncRemoteCallBlock& block,
                                  std::span<const std::uint8_t> params);
    // Ends the stand-in's run of requests; what it could not write fails the HotSync.
    void EndStandInRequests(IApplicationStandIn& standIn);

    CHandheldLink m_link;
    CHandheldDatabases m_databases;
    CHotSyncLog m_log;
    std::string m_strHandheldLog; // the conduits' outcomes, for the handheld's log
    bool m_bSearching = false;    // a database search is under way
    std::string m_strDeviceFailure;
    bool m_bFinished = false;
    bool m_bAllClosed = true;               // by Finish
    bool m_bToldBreak = false;              // the HotSync log has the connection breaking off
    std::vector<std::string> m_endFailures; // the handheld's log or the end of the sync failing
    std::set<std::uint32_t> m_conduits;
    std::uint32_t m_dwNextConduit = 1;
    CSyncActivity m_activity;
    SyncActivityObserver m_observer;
    std::map<std::uint32_t, ApplicationStandInMaker> m_standInMakers;
    std::map<std::uint32_t, std::unique_ptr<IApplicationStandIn>> m_standIns; // made so far
    IApplicationStandIn* m_pRunOf = nullptr; // the stand-in whose run of requests is going on
};
