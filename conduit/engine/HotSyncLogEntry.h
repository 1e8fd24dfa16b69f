#pragma once

#include <string>

#include "conduit/engine/ISyncManager.h"

// Tells the user of work this HotSync could not do: an error entry "Orvane: TEXT" in the
// HotSync log, which makes the HotSync Manager report the HotSync as completed with errors
// although the conduit answers 0 (the stages after it still run). One entry for each thing
// that failed, naming it.
void LogHotSyncError(ISyncManager& manager, const std::string& text);
