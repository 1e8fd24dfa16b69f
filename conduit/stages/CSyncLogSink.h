#pragma once

#include <string>

#include "conduit/engine/SyncLog.h"
#include "conduit/icons/ISyncLogSink.h"

// Hands the icon conversion's lines to the conduit's sync log.
class CSyncLogSink : public ISyncLogSink {
public:
    void AddLine(const std::string& text) override { SyncLogLine(text); }
};
