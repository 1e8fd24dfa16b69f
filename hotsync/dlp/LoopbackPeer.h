#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

// One end of a TCP connection: an IPv6 address (IPv4 ones mapped, ::ffff:a.b.c.d) and a port.
struct STcpEnd {
    std::array<std::uint8_t, 16> m_address{};
    std::uint16_t m_wPort = 0;

    bool operator==(const STcpEnd&) const = default;
    bool IsLoopback() const;
    // "127.0.0.1:40312" ("[::1]:40312" for IPv6).
    std::string Text() const;
};

// Who calls the desktop on a loopback address. NetSync carries no password, so on one machine
// only the user's own processes may: the kernel lists each TCP socket with its owner in
// /proc/net/tcp and /proc/net/tcp6, and the caller's socket is the one whose local end is the
// connection's remote end and the other way round.

// The two ends of a connected socket: (local, remote).
std::pair<STcpEnd, STcpEnd> ConnectionEnds(int fd);
// The owner of the established socket going from `from` to `to` in one such listing.
std::optional<uid_t> FindSocketOwner(std::string_view listing, const STcpEnd& from,
                                     const STcpEnd& to);
// The owner of the process at the other end of the connection fd; nothing when the kernel
// lists no such socket (the peer is gone, or not on this machine).
std::optional<uid_t> PeerOwner(int fd, const std::string& procNet = "/proc/net");
