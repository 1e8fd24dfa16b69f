#pragma once

#include <string>

// The top-level windows of the session, as far as the conduit needs them: before a HotSync it
// closes the desktop program's window, synchronously, so the program saves its data and ends
// before the conduit reads it.
class IDesktopWindows {
public:
    virtual ~IDesktopWindows() = default;
    // Sends the close message to every top-level window whose title (at most 255 characters)
    // contains the text, returning after each has handled it.
    virtual void CloseWindowsTitled(const std::string& titlePart) = 0;
};
