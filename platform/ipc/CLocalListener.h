#pragma once

#include <optional>
#include <string>

#include "platform/ipc/CLocalSocket.h"

// A listening Unix socket at a path in the runtime folder. A stale socket file left there by a
// process that ended is replaced; a path where another process still listens is refused.
// Accept hands out only connections from processes of this user; others are closed at once.
// The socket file is removed when the listener goes.
class CLocalListener {
public:
    // Throws CIpcError when the socket cannot be made or someone listens at path already.
    explicit CLocalListener(std::string path);
    ~CLocalListener();
    CLocalListener(const CLocalListener&) = delete;
    CLocalListener& operator=(const CLocalListener&) = delete;

    // The next waiting connection, or nothing when none waits or it came from another user.
    // Never blocks: poll Fd() for readability first.
    std::optional<CLocalSocket> Accept();

    int Fd() const { return m_fd; }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
    int m_fd = -1;
};
