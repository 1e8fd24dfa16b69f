/*
 * Finds the user who owns the other end of a TCP connection by searching the kernel's socket
 * listings. PeerOwner takes both ends of the connected socket and looks for the entry that has
 * them swapped, as the caller's socket sees the connection from its own side. Addresses from the
 * socket calls and from the listing text are brought to the same 16-byte form, so an IPv4 address
 * compares equal whichever listing shows it.
 */
#include "hotsync/dlp/LoopbackPeer.h"

#include <arpa/inet.h>
#include <cstring>
#include <fstream>
#include <netinet/in.h>
#include <sstream>
#include <sys/socket.h>

namespace {

constexpr std::array<std::uint8_t, 12> kMappedPrefix = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
// The state column of an established connection.
constexpr std::string_view kEstablished = "01";

// The address bytes stay in network order while the port is turned to host order, matching what
// ParseEnd yields. An address family other than these two gives an all-zero end.
STcpEnd EndOf(const sockaddr_storage& address) {
    STcpEnd end;
    if (address.ss_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
        std::copy(kMappedPrefix.begin(), kMappedPrefix.end(), end.m_address.begin());
        std::memcpy(end.m_address.data() + 12, &v4.sin_addr, 4);
        end.m_wPort = ntohs(v4.sin_port);
    } else if (address.ss_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
        std::memcpy(end.m_address.data(), &v6.sin6_addr, 16);
        end.m_wPort = ntohs(v6.sin6_port);
    }
    return end;
}

bool IsMapped(const STcpEnd& end) {
    return std::equal(kMappedPrefix.begin(), kMappedPrefix.end(), end.m_address.begin());
}

// "0100007F:1F90" (IPv4) or 32 hex digits and a port (IPv6): the address as the kernel prints
// it, in 32-bit words of the machine's byte order.
std::optional<STcpEnd> ParseEnd(std::string_view text) {
    const std::size_t colon = text.find(':');
    // The colon's place tells the family: 8 hex digits are IPv4, 32 are IPv6. A text without a
    // colon gives npos and is refused here as well.
    if (colon != 8 && colon != 32) {
        return std::nullopt;
    }
    STcpEnd end;
    std::uint8_t* bytes = end.m_address.data();
    if (colon == 8) {
        std::copy(kMappedPrefix.begin(), kMappedPrefix.end(), end.m_address.begin());
        bytes += 12;
    }
    try {
        // Each word was printed as a number, so copying the parsed value back in the machine's own
        // order restores the network bytes. On a little-endian machine 0100007F is stored as 7f 00
        // 00 01, which is 127.0.0.1.
        for (std::size_t word = 0; word * 8 < colon; ++word) {
            const auto value = static_cast<std::uint32_t>(
                std::stoul(std::string(text.substr(word * 8, 8)), nullptr, 16));
            std::memcpy(bytes + word * 4, &value, 4);
        }
        // The port is printed as a plain number and needs no swapping: 1F90 is 8080.
        end.m_wPort = static_cast<std::uint16_t>(
            std::stoul(std::string(text.substr(colon + 1)), nullptr, 16));
    } catch (const std::exception&) {
        return std::nullopt;
    }
    return end;
}

} // namespace

bool STcpEnd::IsLoopback() const {
    if (IsMapped(*this)) {
        return m_address[12] == 127;
    }
    static constexpr std::array<std::uint8_t, 16> kLoopback = {0, 0, 0, 0, 0, 0, 0, 0,
                                                               0, 0, 0, 0, 0, 0, 0, 1};
    return m_address == kLoopback;
}

std::string STcpEnd::Text() const {
    char text[INET6_ADDRSTRLEN] = {};
    if (IsMapped(*this)) {
        ::inet_ntop(AF_INET, m_address.data() + 12, text, sizeof text);
        return std::string(text) + ":" + std::to_string(m_wPort);
    }
    ::inet_ntop(AF_INET6, m_address.data(), text, sizeof text);
    return "[" + std::string(text) + "]:" + std::to_string(m_wPort);
}

std::pair<STcpEnd, STcpEnd> ConnectionEnds(int fd) {
    sockaddr_storage local{};
    sockaddr_storage remote{};
    socklen_t length = sizeof local;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length);
    // The first call overwrote length with the size of the local address, so it is set again to
    // the full room.
    length = sizeof remote;
    ::getpeername(fd, reinterpret_cast<sockaddr*>(&remote), &length);
    return {EndOf(local), EndOf(remote)};
}

std::optional<uid_t> FindSocketOwner(std::string_view listing, const STcpEnd& from,
                                     const STcpEnd& to) {
    std::istringstream lines{std::string(listing)};
    std::string line;
    std::getline(lines, line); // the heading
    while (std::getline(lines, line)) {
        // sl local_address rem_address st tx_queue:rx_queue tr:tm->when retrnsmt uid ...
        std::istringstream fields(line);
        std::string slot, local, remote, state, queues, timer, retransmits, uid;
        // Splitting at blanks keeps each colon-joined pair as one field, which makes uid the
        // eighth. Shorter lines and sockets in other states, such as listening ones, are passed
        // over.
        if (!(fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >>
              uid) ||
            state != kEstablished) {
            continue;
        }
        // An end that does not parse is an empty optional, which equals no STcpEnd, so a malformed
        // line is no match.
        if (ParseEnd(local) == from && ParseEnd(remote) == to) {
            try {
                return static_cast<uid_t>(std::stoul(uid));
            } catch (const std::exception&) {
                return std::nullopt;
            }
        }
    }
    return std::nullopt;
}

std::optional<uid_t> PeerOwner(int fd, const std::string& procNet) {
    const auto [local, remote] = ConnectionEnds(fd);
    // An IPv4 caller's socket is in tcp, or in tcp6 when it is an IPv6 socket reaching an IPv4
    // address.
    for (const char* file : {"/tcp", "/tcp6"}) {
        // A file that cannot be opened leaves the listing empty, and the search goes on to the
        // next.
        std::ifstream in(procNet + file);
        std::stringstream listing;
        listing << in.rdbuf();
        // Remote comes first: if this side has port 8080 and the peer 40312, the peer's line runs
        // from 40312 to 8080.
        if (const std::optional<uid_t> owner = FindSocketOwner(listing.str(), remote, local)) {
            return owner;
        }
    }
    return std::nullopt;
}
