/*
 * Relays one TCP connection between two programs on loopback from a background thread and breaks
 * it off after a set time. The constructor binds the listener first, so the port is known before
 * the thread starts. The thread waits for one caller, connects to the desktop's port and copies
 * bytes both ways until the cut, the end of either side or a stop. The destructor signals the stop
 * through a pipe and joins the thread.
 */
#include "harness/CConnectionCutter.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace {

sockaddr_in Loopback(std::uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    return address;
}

// Turns off Nagle's algorithm, so that small pieces are passed on without waiting for earlier ones
// to be acknowledged.
void NoDelay(int fd) {
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

// Passes what `from` has to `to`; false when `from` ended or either failed.
bool Pass(int from, int to) {
    char bytes[16384];
    const ssize_t got = ::recv(from, bytes, sizeof bytes, 0);
    if (got <= 0) {
        return false;
    }
    // A send may take fewer bytes than asked, so the loop goes on from where it stopped.
    // MSG_NOSIGNAL makes a closed peer an error return instead of a SIGPIPE, which would end the
    // whole harness.
    for (ssize_t sent = 0; sent < got;) {
        const ssize_t put =
            ::send(to, bytes + sent, static_cast<std::size_t>(got - sent), MSG_NOSIGNAL);
        if (put <= 0) {
            return false;
        }
        sent += put;
    }
    return true;
}

} // namespace

std::uint16_t FreeLoopbackPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Port 0 lets the kernel choose a free port, which getsockname then reads back.
    sockaddr_in address = Loopback(0);
    socklen_t size = sizeof address;
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
                       ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0;
    ::close(fd);
    if (!bound) {
        throw std::runtime_error("cannot find a free loopback port");
    }
    return ntohs(address.sin_port);
}

CConnectionCutter::CConnectionCutter(std::uint16_t desktopPort, std::chrono::microseconds cutAfter)
    : m_wDesktopPort(desktopPort), m_cutAfter(cutAfter) {
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = Loopback(0);
    socklen_t size = sizeof address;
    if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        ::listen(m_listener, 1) != 0 ||
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &size) != 0 ||
        ::pipe2(m_stop, O_CLOEXEC) != 0) {
        throw std::runtime_error("cannot listen on loopback for the relay");
    }
    m_wPort = ntohs(address.sin_port);
    // Started last, because the thread reads the descriptors and m_cutAfter without a lock.
    m_thread = std::thread([this] { Relay(); });
}

CConnectionCutter::~CConnectionCutter() {
    const char stop = 1;
    (void)::write(m_stop[1], &stop, 1);
    // The thread polls m_listener and m_stop[0], so it must have ended before they are closed.
    m_thread.join();
    for (const int fd : {m_listener, m_stop[0], m_stop[1]}) {
        ::close(fd);
    }
}

bool CConnectionCutter::WaitForHandheld() const {
    constexpr int kLongestWaitMs = 30000;
    pollfd fds[2] = {{m_listener, POLLIN, 0}, {m_stop[0], POLLIN, 0}};
    return ::poll(fds, 2, kLongestWaitMs) > 0 && fds[1].revents == 0 && fds[0].revents != 0;
}

int CConnectionCutter::ConnectToDesktop() const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const sockaddr_in address = Loopback(m_wDesktopPort);
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
            NoDelay(fd);
            return fd;
        }
        ::close(fd);
        // A refused connect on loopback returns at once; the pause keeps the retries from
        // spinning.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return -1;
}

void CConnectionCutter::Relay() {
    if (!WaitForHandheld()) {
        return;
    }
    const int handheld = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (handheld < 0) {
        return;
    }
    NoDelay(handheld);
    const int desktop = ConnectToDesktop();
    // The time runs from here, so waiting for the desktop does not use up m_cutAfter.
    const auto cutAt = std::chrono::steady_clock::now() + m_cutAfter;
    for (bool open = desktop >= 0; open;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            cutAt - std::chrono::steady_clock::now());
        if (left.count() < 0) {
            break;
        }
        pollfd fds[3] = {{handheld, POLLIN, 0}, {desktop, POLLIN, 0}, {m_stop[0], POLLIN, 0}};
        // The time left is rounded towards zero and the added 1 keeps the poll from spinning. With
        // 2.4 ms left it waits up to 3 ms, then -0.6 ms counts as 0 and it waits 1 ms more, and at
        // -1.6 ms the loop ends.
        if (::poll(fds, 3, static_cast<int>(left.count()) + 1) < 0 || fds[2].revents != 0) {
            break;
        }
        // Hangups and errors count as well as data: recv then returns 0 or less, and Pass ends the
        // relay.
        if (fds[0].revents != 0) {
            open = Pass(handheld, desktop);
        }
        if (open && fds[1].revents != 0) {
            open = Pass(desktop, handheld);
        }
    }
    // Both ends see the connection end at once, with nothing more carried either way.
    for (const int fd : {handheld, desktop}) {
        if (fd >= 0) {
            ::shutdown(fd, SHUT_RDWR);
            ::close(fd);
        }
    }
}
