#pragma once

#include <chrono>

#include "handheld/link/CLinkRelay.h"

// Moves a connection's bytes between two connected sockets through a link relay. Run returns
// once one end has hung up: what is still on its way to the other end is delivered, that end's
// sending side is shut, and what it still sends is read and dropped until it hangs up too or
// falls quiet. The sockets stay open; their owner closes them.
class CLinkPump {
public:
    // How long a socket that takes no bytes, or an end that says nothing after the other has
    // hung up, is waited for.
    static constexpr std::chrono::seconds kWriteTimeout{30};
    static constexpr std::chrono::seconds kQuietAfterHangUp{2};

    CLinkPump(int handheldFd, int desktopFd, CLinkRelay& relay)
        : m_handheldFd(handheldFd), m_desktopFd(desktopFd), m_relay(relay) {}

    void Run();

private:
    int Fd(ELinkEnd end) const { return end == ELinkEnd::Handheld ? m_handheldFd : m_desktopFd; }
    // Writes what has reached each end; the end that cannot take it counts as gone.
    void DeliverDue();
    // Waits for bytes from the ends still there, or until the next bytes are due.
    void Wait();
    void ReadFrom(ELinkEnd end);
    void DrainAfterHangUp(ELinkEnd end);

    int m_handheldFd;
    int m_desktopFd;
    CLinkRelay& m_relay;
    std::optional<ELinkEnd> m_gone;
};
