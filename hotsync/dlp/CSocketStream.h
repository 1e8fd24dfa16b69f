#pragma once

#include <chrono>
#include <cstdint>
#include <span>
#include <string>

#include "hotsync/dlp/IByteStream.h"

// How sending all of a buffer on a socket ended.
enum class ESendResult { Sent, TimedOut, Failed };

// Sends all of bytes on the connected socket fd, waiting up to timeout whenever it takes
// nothing; after Failed, errno says why.
ESendResult SendAll(int fd, std::span<const std::uint8_t> bytes, std::chrono::milliseconds timeout);

// A connected TCP socket (owned: closed with the object). Every wait is bounded: a read by the
// socket's receive timeout, a write by poll(); a peer that takes no data for writeTimeout fails
// the write with CDlpTimeout.
class CSocketStream : public IByteStream {
public:
    static constexpr std::chrono::milliseconds kDefaultWriteTimeout{30000};

    explicit CSocketStream(int fd, std::chrono::milliseconds writeTimeout = kDefaultWriteTimeout)
        : m_fd(fd), m_writeTimeout(writeTimeout) {}
    ~CSocketStream() override;
    CSocketStream(const CSocketStream&) = delete;
    CSocketStream& operator=(const CSocketStream&) = delete;

    std::size_t ReadSome(std::span<std::uint8_t> into, std::chrono::milliseconds timeout) override;
    void Write(std::span<const std::uint8_t> bytes) override;

    // Connects to host:port within timeout; throws CDlpProtocolError naming the address, or
    // CDlpAddressError when the host name resolves to nothing.
    static int Connect(const std::string& host, std::uint16_t port,
                       std::chrono::milliseconds timeout);

private:
    // Set only when it changes: reads mostly wait for the same time.
    void SetReceiveTimeout(std::chrono::milliseconds timeout);

    int m_fd;
    std::chrono::milliseconds m_writeTimeout;
    std::chrono::milliseconds m_receiveTimeout{0};
};

// A listening TCP socket for one handheld at a time.
class CListeningSocket {
public:
    // Binds address:port (port 0: any free port) and listens; throws CDlpProtocolError.
    CListeningSocket(const std::string& address, std::uint16_t port);
    ~CListeningSocket();
    CListeningSocket(const CListeningSocket&) = delete;
    CListeningSocket& operator=(const CListeningSocket&) = delete;

    std::uint16_t Port() const { return m_wPort; }
    // The next connection's socket; throws CDlpTimeout when none comes within timeout.
    int Accept(std::chrono::milliseconds timeout);

private:
    int m_fd = -1;
    std::uint16_t m_wPort = 0;
};
