#pragma once

#include <string>

// The conduit's own text log, OVSyncLog.txt in the user data folder. One process-wide log path,
// empty until a HotSync starts the log; lines written before that are dropped. Each line is
// appended on its own (open, write, close), ending in CR LF, without a time stamp.

// Points the log at the folder's OVSyncLog.txt and empties it (creating it when absent).
void SyncLogStart(const std::string& folder);
// Appends one complete line. A log that cannot be opened loses the line; the HotSync goes on.
void SyncLogLine(const std::string& text);
// The current log file, empty when no HotSync has started the log.
const std::string& SyncLogPath();
// Forgets the log path, so that later lines are dropped (the end of a HotSync, and tests).
void SyncLogStop();

// Writes "NAME: Begin" when made and "NAME: End" when it goes, around one step of a stage.
class CSyncLogSection {
public:
    explicit CSyncLogSection(std::string name);
    ~CSyncLogSection();
    CSyncLogSection(const CSyncLogSection&) = delete;
    CSyncLogSection& operator=(const CSyncLogSection&) = delete;

private:
    std::string m_name;
};
