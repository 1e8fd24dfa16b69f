/*
 * Adds an error entry with the program's prefix to the HotSync log.
 */
#include "conduit/engine/HotSyncLogEntry.h"

void LogHotSyncError(ISyncManager& manager, const std::string& text) {
    manager.LogAddEntry(("Orvane: " + text).c_str(), kLogActivityError, 0);
}
