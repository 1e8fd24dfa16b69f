#pragma once

#include <stdexcept>
#include <string>

// A failure of the local socket layer under the window list and automation: a peer that is
// gone, did not answer in time, belongs to another user or sent a frame that cannot be right.
// The public classes turn it into their own results; it does not leave them.
class CIpcError : public std::runtime_error {
public:
    enum class Kind {
        Gone,     // no listener, or the peer closed the connection
        TimedOut, // the peer did not answer within the bound
        Refused,  // the peer is not a process of this user
        Malformed // a frame or field with an impossible length or content
    };

    CIpcError(Kind kind, const std::string& what) : std::runtime_error(what), m_kind(kind) {}

    Kind GetKind() const { return m_kind; }

private:
    Kind m_kind;
};
