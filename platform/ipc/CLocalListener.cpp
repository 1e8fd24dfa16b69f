#include "platform/ipc/CLocalListener.h"

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/ipc/CIpcError.h"
#include "platform/ipc/SocketAddress.h"

CLocalListener::CLocalListener(std::string path) : m_path(std::move(path)) {
    sockaddr_un address;
    if (!MakeSocketAddress(m_path, address)) {
        throw CIpcError(CIpcError::Kind::Malformed, "socket path too long: " + m_path);
    }
    if (CLocalSocket::IsListening(m_path)) {
        throw CIpcError(CIpcError::Kind::Refused, "another process listens on " + m_path);
    }
    ::unlink(m_path.c_str());
    m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (m_fd < 0 ||
        ::bind(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(m_fd, 16) != 0) {
        const std::string reason = std::strerror(errno);
        if (m_fd >= 0) {
            ::close(m_fd);
        }
        throw CIpcError(CIpcError::Kind::Gone, "cannot listen on " + m_path + ": " + reason);
    }
}

CLocalListener::~CLocalListener() {
    ::unlink(m_path.c_str());
    ::close(m_fd);
}

std::optional<CLocalSocket> CLocalListener::Accept() {
    CLocalSocket connection(::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
    if (!connection.IsOpen() || !connection.PeerIsSameUser()) {
        return std::nullopt;
    }
    return connection;
}
