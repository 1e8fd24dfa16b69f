#pragma once

#include <chrono>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// One connected Unix stream socket between two processes of this user, carrying frames: a
// 32-bit little-endian payload length (at most kMaxFrameSize) followed by the payload. Every
// wait is bounded by the timeout given; failures throw CIpcError. Writes never raise SIGPIPE.
// Not copyable; closes its descriptor when it goes.
class CLocalSocket {
public:
    static constexpr std::uint32_t kMaxFrameSize = 1u << 20;
    using Timeout = std::chrono::milliseconds;

    CLocalSocket() = default;
    explicit CLocalSocket(int fd) : m_fd(fd) {}
    ~CLocalSocket();
    CLocalSocket(CLocalSocket&& other) noexcept;
    CLocalSocket& operator=(CLocalSocket&& other) noexcept;
    CLocalSocket(const CLocalSocket&) = delete;
    CLocalSocket& operator=(const CLocalSocket&) = delete;

    // Connects to the socket file at path and checks that the listener runs as this user.
    // Throws Gone when nobody listens there, TimedOut when its backlog stays full.
    static CLocalSocket Connect(const std::string& path, Timeout timeout);
    // True when a process listens at path, even one too busy to take the connection now.
    static bool IsListening(const std::string& path);

    // True when the process at the other end runs as this user (SO_PEERCRED).
    bool PeerIsSameUser() const;

    void SendFrame(std::span<const std::uint8_t> payload, Timeout timeout);
    std::vector<std::uint8_t> ReceiveFrame(Timeout timeout);

    bool IsOpen() const { return m_fd >= 0; }
    int Fd() const { return m_fd; }
    void Close();

private:
    // Starts a connection; false with errno set when the listener did not take it.
    bool TryConnect(const std::string& path);
    void SendAll(const std::uint8_t* data, std::size_t size,
                 std::chrono::steady_clock::time_point deadline);
    void ReceiveAll(std::uint8_t* data, std::size_t size,
                    std::chrono::steady_clock::time_point deadline);
    void WaitFor(short events, std::chrono::steady_clock::time_point deadline);

    int m_fd = -1;
};
