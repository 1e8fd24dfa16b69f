#pragma once

#include <memory>
#include <thread>

#include "handheld/link/CLinkPump.h"
#include "handheld/link/CLinkRelay.h"
#include "hotsync/dlp/CSocketStream.h"

// A connection to a peer through a link relay on a thread of its own: this side talks on
// Stream() as on the socket itself, and the peer gets the bytes, and this side the peer's, as
// the link carries them.
class CLinkedConnection {
public:
    // Takes the connected socket peerFd. Throws CDlpProtocolError when the relay's own pair of
    // sockets cannot be had.
    CLinkedConnection(int peerFd, SLinkRate rate);
    ~CLinkedConnection();
    CLinkedConnection(const CLinkedConnection&) = delete;
    CLinkedConnection& operator=(const CLinkedConnection&) = delete;

    IByteStream& Stream() { return *m_stream; }
    // Hangs up this side and waits until the link has delivered what was on its way; the
    // counts are final then.
    const SLinkCounts& Finish();
    const SLinkRate& Rate() const { return m_relay.Rate(); }

private:
    CSteadyLinkClock m_clock;
    CLinkRelay m_relay;
    int m_peerFd;
    int m_relayFd = -1;
    std::unique_ptr<CSocketStream> m_stream;
    std::thread m_pump;
};
