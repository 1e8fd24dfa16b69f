#pragma once

#include <string>
#include <vector>

#include "hotsync/syncmgr/CSyncActivity.h"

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
// Closes the databases the conduits left open and answers what went wrong with the handheld
// during the session, one phrase each ("the handheld could not be written: ...", "the connection
// to the handheld broke off: ..."), the HotSync log having the details; empty when nothing did.
// The session and its log stay open, so that the HotSync's last log entry can tell the outcome.
// Empty without a session.
std::vector<std::string> FinishSyncSession();
// Finishes the session when that was not done, gives the handheld its log (the conduits'
// outcome entries) and ends the sync; true when nothing went wrong. Harmless without a session.
bool EndSyncSession();
bool IsSyncSessionOpen();
// The texts of the error entries (kLogActivityError) added to the HotSync log of the session so
// far, in order: the work the HotSync could not do. Empty without a session.
std::vector<std::string> SyncSessionErrors();
// The observer every session from now on tells of its activity; an empty one tells nobody.
void SetSyncActivityObserver(SyncActivityObserver observer);
