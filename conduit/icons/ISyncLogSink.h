#pragma once

#include <string>

// Where the icon conversion sends its lines for the conduit's sync log. The icon stage passes
// its own sync log; tests collect the lines.
class ISyncLogSink {
public:
    virtual ~ISyncLogSink() = default;
    // One line of text, without line end.
    virtual void AddLine(const std::string& text) = 0;
};
