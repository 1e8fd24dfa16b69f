#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "platform/windows/CWindowHandle.h"

// What became of a close message.
enum class WindowCloseResult {
    Closed,   // the window's close handler ran and returned
    NoAnswer, // the window did not answer within the bound; it may still handle it later
    Gone,     // no such window, or it ended before answering
    Refused   // the window belongs to another user
};

// The other processes' side of the window list: enumerates the live top-level windows of this
// user's programs, reads their titles and classes and sends them the close message. Entries
// left behind by a process that ended are skipped and removed on the way. Every call re-reads
// the window list, so a handle may name a window that has gone since.
class CWindowList {
public:
    static constexpr std::size_t kMaxTitleLength = 255;
    static constexpr std::chrono::milliseconds kDefaultCloseBound{10000};

    explicit CWindowList(std::chrono::milliseconds closeBound = kDefaultCloseBound);

    std::vector<CWindowHandle> EnumWindows() const;
    // The first live window of that class (compared without regard to ASCII letter case).
    std::optional<CWindowHandle> FindWindowByClass(const std::string& className) const;
    // At most kMaxTitleLength characters of the title; nothing when the window is gone.
    std::optional<std::string> GetWindowTitle(const CWindowHandle& window) const;
    std::optional<std::string> GetWindowClass(const CWindowHandle& window) const;

    // Sends the close message and waits until the window's handler has run, at most the
    // close bound given at construction.
    WindowCloseResult SendCloseMessage(const CWindowHandle& window) const;
    // Hands the text to the window's data handler and waits until it has run, within the same
    // bound; Closed then means handled, and `answer`, when given, receives what the handler
    // returned. A window without a data handler answers Gone.
    WindowCloseResult SendData(const CWindowHandle& window, const std::string& data,
                               std::string* answer = nullptr) const;

private:
    WindowCloseResult Send(const CWindowHandle& window, const std::vector<std::uint8_t>& request,
                           std::string* answer = nullptr) const;

    std::string m_strFolder;
    std::chrono::milliseconds m_closeBound;
};
