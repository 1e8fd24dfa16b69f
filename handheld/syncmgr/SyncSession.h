#pragma once

#include <string>
#include <vector>

#include "handheld/syncmgr/CSyncActivity.h"

class CHandheldDevice;

// The HotSync session of this process, opened by the HotSync Manager (the `hotsync` command)
// around the calls of its conduits. Every Sync Manager call of SyncManager.h works on it.

// Opens the device folder, starts one handheld application for the whole HotSync and starts the
// HotSync log at logPath (emptied). Throws CPalmFileError when the device cannot be opened and
// std::logic_error when a session is open already.
void BeginSyncSession(const std::string& deviceFolder, const std::string& logPath);
// Closes the databases the conduits left open (writing back their changes) and answers what
// went wrong with the handheld during the session, one phrase each ("the handheld could not be
// written: ...", for a full disk say; "the handheld's file catalog is full: ..."), the HotSync
// log having the details; empty when nothing did. The session and its log stay open, so that
// the HotSync's last log entry can tell the outcome. Empty without a session.
std::vector<std::string> FinishSyncSession();
// Finishes the session when that was not done and ends it; true when nothing went wrong.
// Harmless without a session.
bool EndSyncSession();
bool IsSyncSessionOpen();
// The texts of the error entries (kLogActivityError) added to the HotSync log of the session so
// far, in order: the work the HotSync could not do. Empty without a session.
std::vector<std::string> SyncSessionErrors();
// The device of the open session, held for the whole HotSync, for what the HotSync Manager does
// on it before the conduits run (installing the queue), so that the device is read once; none
// without a session.
const CHandheldDevice* SyncSessionDevice();
// The observer every session from now on tells of its activity; an empty one tells nobody.
void SetSyncActivityObserver(SyncActivityObserver observer);
