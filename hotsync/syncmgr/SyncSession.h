#pragma once

#include <functional>
#include <string>
#include <vector>

#include "hotsync/syncmgr/CSyncActivity.h"
#include "hotsync/syncmgr/IApplicationStandIn.h"
#include "hotsync/syncmgr/SyncManager.h"

class CDlpSession;
class ITransport;

// The HotSync session of this process, opened by the HotSync Manager (the `hotsync` command)
// around the calls of its conduits. Every Sync Manager call of SyncManager.h works on it, as DLP
// calls to the handheld over the session's transport, whatever the handheld is: a simulated one
// in the same process, or one on the other end of a connection.

// Opens the session over a transport to the handheld (its opening exchange done; it must stay
// open until the session ends) and starts the HotSync log at logPath (emptied). Throws
// CDlpProtocolError when the handheld does not answer and std::logic_error when a session is
// open already.
void BeginSyncSession(ITransport& transport, const std::string& logPath);
// Closes the databases the conduits left open, gives the handheld its log (the conduits'
// outcome entries) and ends the sync on the handheld; answers what went wrong with the handheld
// during the session, one phrase each ("the handheld could not be written: ...", "the connection
// to the handheld broke off: ...", "ending the sync: EndOfSync failed on the handheld: ..."),
// the HotSync log having the details; empty when nothing did. The session and its log stay
// open, so that the HotSync's last log entry can tell the outcome. Empty without a session.
std::vector<std::string> FinishSyncSession();
// Finishes the session when that was not done and closes it; true when nothing went wrong.
// Harmless without a session.
bool EndSyncSession();
bool IsSyncSessionOpen();
// Runs DLP calls of the HotSync Manager's own (the user information, the install queue's
// databases) on the session's handheld, as a Sync Manager call runs them: the result by the
// meaning of the handheld's answer, kSyncErrNotConnected once the connection broke off (and
// without a session). failure, when given, is set to why the calls failed, naming what.
SyncResult RunSyncSessionCalls(const std::string& what,
                               const std::function<void(CDlpSession&)>& calls,
                               std::string* failure = nullptr);
// The texts of the error entries (kLogActivityError) added to the HotSync log of the session so
// far, in order: the work the HotSync could not do. Empty without a session.
std::vector<std::string> SyncSessionErrors();
// What every session from now on has carry out the requests to the application of that creator
// when the handheld answers that it has no such application; an empty maker takes it back.
void SetApplicationStandIn(std::uint32_t creator, ApplicationStandInMaker maker);
// The observer every session from now on tells of its activity; an empty one tells nobody.
void SetSyncActivityObserver(SyncActivityObserver observer);
