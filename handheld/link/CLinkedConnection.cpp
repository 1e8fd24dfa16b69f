/*
 * Puts a socket pair between this side and the peer, with a pump thread carrying bytes between the
 * pair's far end and the peer's socket until Finish hangs up and joins it.
 */
#include "handheld/link/CLinkedConnection.h"

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <unistd.h>

#include "hotsync/dlp/CDlpProtocolError.h"

CLinkedConnection::CLinkedConnection(int peerFd, SLinkRate rate)
    : m_relay(rate, m_clock), m_peerFd(peerFd) {
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) {
        // Copied before close, which may change errno.
        const std::string error = std::strerror(errno);
        ::close(m_peerFd);
        throw CDlpProtocolError("cannot make the link's sockets: " + error);
    }
    m_stream = std::make_unique<CSocketStream>(pair[0]);
    m_relayFd = pair[1];
    // Started last, because the thread uses m_relayFd at once.
    m_pump = std::thread([this] { CLinkPump(m_relayFd, m_peerFd, m_relay).Run(); });
}

CLinkedConnection::~CLinkedConnection() {
    Finish();
}

const SLinkCounts& CLinkedConnection::Finish() {
    m_stream.reset();
    // Joinable only until the first join, so the destructor after an explicit Finish does not
    // close the descriptors twice.
    if (m_pump.joinable()) {
        m_pump.join();
        ::close(m_relayFd);
        ::close(m_peerFd);
    }
    return m_relay.Counts();
}
