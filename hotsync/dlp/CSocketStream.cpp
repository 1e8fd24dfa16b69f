/*
 * Carries the handheld's bytes over TCP. Connect and CListeningSocket::Accept each return a
 * connected, blocking descriptor that the caller owns and can hand to a CSocketStream. ReadSome
 * leaves the waiting to the socket's own receive timeout, while Write goes through SendAll, which
 * polls only when the socket takes nothing more. Failures surface as exceptions, many with errno's
 * text, so cleanup that could change errno saves it first.
 */
#include "hotsync/dlp/CSocketStream.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include "hotsync/dlp/CDlpProtocolError.h"
#include "hotsync/dlp/DescriptorWait.h"

namespace {

// errno must still be the failed call's on entry.
[[noreturn]] void FailWithErrno(const std::string& what) {
    throw CDlpProtocolError(what + ": " + std::strerror(errno));
}

// Sends small packets at once instead of holding them back to be joined with later data.
void SetNoDelay(int fd) {
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

} // namespace

CSocketStream::~CSocketStream() {
    ::close(m_fd);
}

void CSocketStream::SetReceiveTimeout(std::chrono::milliseconds timeout) {
    if (timeout == m_receiveTimeout) {
        return;
    }
    // tv_usec has to stay below one million, so whole seconds are split off: 1500 ms becomes 1 s
    // and 500000 us.
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(timeout);
    timeval limit{};
    limit.tv_sec = static_cast<time_t>(seconds.count());
    limit.tv_usec = static_cast<suseconds_t>(
        std::chrono::duration_cast<std::chrono::microseconds>(timeout - seconds).count());
    if (::setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit) != 0) {
        FailWithErrno("setting the connection's receive timeout");
    }
    // Remembered only after success, so a limit that could not be set is tried again.
    m_receiveTimeout = timeout;
}

std::size_t CSocketStream::ReadSome(std::span<std::uint8_t> into,
                                    std::chrono::milliseconds timeout) {
    // The wait and the read in one call: a blocking receive bounded by the socket's timeout
    // (a zero timeout would mean none, so that case does not block at all).
    const bool wait = timeout.count() > 0;
    if (wait) {
        SetReceiveTimeout(timeout);
    }
    ssize_t got = 0;
    do {
        got = ::recv(m_fd, into.data(), into.size(), wait ? 0 : MSG_DONTWAIT);
    } while (got < 0 && errno == EINTR);
    // An expired receive timeout and an empty socket under MSG_DONTWAIT give the same errno; both
    // are returned as 0 bytes.
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        return 0;
    }
    if (got < 0) {
        FailWithErrno("reading from the handheld");
    }
    if (got == 0) {
        // recv reports the peer's close as 0, which must not be mistaken for the 0 that means
        // nothing came in time.
        throw CDlpProtocolError("the handheld closed the connection");
    }
    return static_cast<std::size_t>(got);
}

ESendResult SendAll(int fd, std::span<const std::uint8_t> bytes,
                    std::chrono::milliseconds timeout) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE.
        // MSG_DONTWAIT leaves the waiting to poll, even on a blocking socket.
        const ssize_t n =
            ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd entry{fd, POLLOUT, 0};
            // The timeout starts afresh at each wait, so it limits a stall and not the whole
            // transfer: with 30 s, a peer that makes room every 20 s never times out.
            const int ready = ::poll(&entry, 1, static_cast<int>(timeout.count()));
            if (ready == 0) {
                return ESendResult::TimedOut;
            }
            if (ready < 0 && errno != EINTR) {
                return ESendResult::Failed;
            }
            continue;
        }
        if (n < 0) {
            return ESendResult::Failed;
        }
        // A send may take only part: if 600 of 1000 bytes went, the next round offers the 400 from
        // offset 600.
        sent += static_cast<std::size_t>(n);
    }
    return ESendResult::Sent;
}

void CSocketStream::Write(std::span<const std::uint8_t> bytes) {
    switch (SendAll(m_fd, bytes, m_writeTimeout)) {
    case ESendResult::TimedOut:
        throw CDlpTimeout("the handheld took no data for " +
                          std::to_string(m_writeTimeout.count()) + " ms");
    case ESendResult::Failed:
        // Does not return, so control cannot run on into the next case.
        FailWithErrno("writing to the handheld");
    case ESendResult::Sent:
        break;
    }
}

int CSocketStream::Connect(const std::string& host, std::uint16_t port,
                           std::chrono::milliseconds timeout) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const std::string where = host + ":" + std::to_string(port);
    const int resolved = ::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found);
    // A temporary resolver failure gets its own exception type, so callers can tell it from a name
    // that does not resolve.
    if (resolved == EAI_AGAIN) {
        throw CDlpProtocolError("cannot resolve " + host + " yet: " + ::gai_strerror(resolved));
    }
    if (resolved != 0) {
        throw CDlpAddressError("cannot resolve " + host + ": " + ::gai_strerror(resolved));
    }
    // Non-blocking for the connect alone, so that the wait for it can be bounded. The flag is
    // cleared once connected, because ReadSome needs recv to block.
    const int fd = ::socket(found->ai_family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    const int rc = fd < 0 ? -1 : ::connect(fd, found->ai_addr, found->ai_addrlen);
    ::freeaddrinfo(found);
    if (fd < 0 || (rc < 0 && errno != EINPROGRESS)) {
        const int saved = errno;
        if (fd >= 0) {
            ::close(fd);
        }
        errno = saved;
        FailWithErrno("cannot connect to " + where);
    }
    int error = 0;
    socklen_t length = sizeof error;
    // Becoming writable only says that the attempt has ended; SO_ERROR says whether it succeeded.
    if (!WaitForDescriptor(fd, POLLOUT, timeout) ||
        ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) {
        ::close(fd);
        throw CDlpProtocolError("cannot connect to " + where);
    }
    ::fcntl(fd, F_SETFL, 0);
    SetNoDelay(fd);
    return fd;
}

CListeningSocket::CListeningSocket(const std::string& address, std::uint16_t port) {
    sockaddr_in where{};
    where.sin_family = AF_INET;
    where.sin_port = htons(port);
    if (::inet_pton(AF_INET, address.c_str(), &where.sin_addr) != 1) {
        throw CDlpProtocolError("not an IPv4 address: " + address);
    }
    m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int on = 1;
    if (m_fd < 0 || ::setsockopt(m_fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0 ||
        ::bind(m_fd, reinterpret_cast<const sockaddr*>(&where), sizeof where) != 0 ||
        ::listen(m_fd, 1) != 0) {
        // The destructor does not run when the constructor throws, so the socket is closed here.
        const int saved = errno;
        if (m_fd >= 0) {
            ::close(m_fd);
        }
        errno = saved;
        FailWithErrno("cannot listen on " + address + ":" + std::to_string(port));
    }
    // With port 0 the system picks the port; reading the address back gives Port() the real one.
    socklen_t length = sizeof where;
    ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&where), &length);
    m_wPort = ntohs(where.sin_port);
}

CListeningSocket::~CListeningSocket() {
    ::close(m_fd);
}

int CListeningSocket::Accept(std::chrono::milliseconds timeout) {
    // accept4 takes no timeout, so the wait comes first.
    if (!WaitForDescriptor(m_fd, POLLIN, timeout)) {
        throw CDlpTimeout("no handheld connected within " + std::to_string(timeout.count()) +
                          " ms");
    }
    const int fd = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) {
        FailWithErrno("accepting the handheld's connection");
    }
    SetNoDelay(fd);
    return fd;
}
