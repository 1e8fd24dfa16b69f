#pragma once

#include "conduit/module/IDesktopWindows.h"

// The session's windows through the platform's window list: every live top-level window whose
// title contains the text gets the close message, one after the other, each answered (or timed
// out) before the next.
class CPlatformDesktopWindows : public IDesktopWindows {
public:
    void CloseWindowsTitled(const std::string& titlePart) override;
};
