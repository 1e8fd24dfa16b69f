#include "platform/ipc/CLocalSocket.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>

#include "platform/ipc/CFrameReader.h"
#include "platform/ipc/CFrameWriter.h"
#include "platform/ipc/CIpcError.h"
#include "platform/ipc/SocketAddress.h"

namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void ThrowGone(const std::string& what) {
    throw CIpcError(CIpcError::Kind::Gone, what);
}

} // namespace

CLocalSocket::~CLocalSocket() {
    Close();
}

CLocalSocket::CLocalSocket(CLocalSocket&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}

CLocalSocket& CLocalSocket::operator=(CLocalSocket&& other) noexcept {
    if (this != &other) {
        Close();
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

void CLocalSocket::Close() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

CLocalSocket CLocalSocket::Connect(const std::string& path, Timeout timeout) {
    const auto deadline = Clock::now() + timeout;
    CLocalSocket socket;
    // A listener whose backlog is full refuses with EAGAIN at once; it is alive but busy, so
    // try again until the bound.
    while (!socket.TryConnect(path)) {
        if (errno != EAGAIN) {
            ThrowGone("nobody listens on " + path + ": " + std::strerror(errno));
        }
        if (Clock::now() >= deadline) {
            throw CIpcError(CIpcError::Kind::TimedOut, path + " does not take connections");
        }
        ::usleep(5000);
    }
    if (!socket.PeerIsSameUser()) {
        throw CIpcError(CIpcError::Kind::Refused, path + " belongs to another user");
    }
    return socket;
}

bool CLocalSocket::IsListening(const std::string& path) {
    CLocalSocket socket;
    return socket.TryConnect(path) || errno == EAGAIN;
}

bool CLocalSocket::TryConnect(const std::string& path) {
    Close();
    sockaddr_un address;
    if (!MakeSocketAddress(path, address)) {
        errno = ENAMETOOLONG;
        return false;
    }
    m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (m_fd < 0) {
        return false;
    }
    if (::connect(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        const int error = errno;
        Close();
        errno = error;
        return false;
    }
    return true;
}

bool CLocalSocket::PeerIsSameUser() const {
    ucred credentials{};
    socklen_t size = sizeof(credentials);
    if (::getsockopt(m_fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0) {
        return false;
    }
    return credentials.uid == ::geteuid();
}

void CLocalSocket::SendFrame(std::span<const std::uint8_t> payload, Timeout timeout) {
    if (payload.size() > kMaxFrameSize) {
        throw CIpcError(CIpcError::Kind::Malformed, "frame too large to send");
    }
    const auto deadline = Clock::now() + timeout;
    CFrameWriter header;
    header.Dword(static_cast<std::uint32_t>(payload.size()));
    SendAll(header.Bytes().data(), header.Bytes().size(), deadline);
    SendAll(payload.data(), payload.size(), deadline);
}

std::vector<std::uint8_t> CLocalSocket::ReceiveFrame(Timeout timeout) {
    const auto deadline = Clock::now() + timeout;
    std::uint8_t header[4];
    ReceiveAll(header, sizeof(header), deadline);
    const std::uint32_t size = CFrameReader(header).Dword();
    if (size > kMaxFrameSize) {
        throw CIpcError(CIpcError::Kind::Malformed, "frame length out of range");
    }
    std::vector<std::uint8_t> payload(size);
    ReceiveAll(payload.data(), payload.size(), deadline);
    return payload;
}

void CLocalSocket::SendAll(const std::uint8_t* data, std::size_t size, Clock::time_point deadline) {
    while (size > 0) {
        const ssize_t sent = ::send(m_fd, data, size, MSG_NOSIGNAL);
        if (sent > 0) {
            data += sent;
            size -= static_cast<std::size_t>(sent);
        } else if (errno == EAGAIN || errno == EINTR) {
            WaitFor(POLLOUT, deadline);
        } else {
            ThrowGone("the peer closed the connection");
        }
    }
}

void CLocalSocket::ReceiveAll(std::uint8_t* data, std::size_t size, Clock::time_point deadline) {
    while (size > 0) {
        const ssize_t received = ::recv(m_fd, data, size, 0);
        if (received > 0) {
            data += received;
            size -= static_cast<std::size_t>(received);
        } else if (received < 0 && (errno == EAGAIN || errno == EINTR)) {
            WaitFor(POLLIN, deadline);
        } else {
            ThrowGone("the peer closed the connection");
        }
    }
}

void CLocalSocket::WaitFor(short events, Clock::time_point deadline) {
    for (;;) {
        const auto left = std::chrono::duration_cast<Timeout>(deadline - Clock::now()).count();
        if (left <= 0) {
            throw CIpcError(CIpcError::Kind::TimedOut, "the peer did not answer in time");
        }
        pollfd entry{m_fd, events, 0};
        const int ready = ::poll(&entry, 1, static_cast<int>(left));
        if (ready > 0) {
            return; // readable, writable or hung up: the next call tells which
        }
        if (ready < 0 && errno != EINTR) {
            ThrowGone("cannot wait on the connection: " + std::string(std::strerror(errno)));
        }
    }
}
