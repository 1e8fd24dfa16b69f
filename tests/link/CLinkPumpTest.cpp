// The pump between real sockets: bytes arrive unchanged both ways, the counts say what went,
// and a hang-up reaches the other end after the bytes that were on their way.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "handheld/link/CLinkPump.h"

namespace {

using namespace std::chrono_literals;

// A connected pair of sockets, closed with the object.
struct SSocketPair {
    int m_fd[2] = {-1, -1};
    SSocketPair() { EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, m_fd), 0); }
    ~SSocketPair() {
        for (const int fd : m_fd) {
            if (fd >= 0) {
                ::close(fd);
            }
        }
    }
    void Close(int side) {
        ::close(m_fd[side]);
        m_fd[side] = -1;
    }
};

std::vector<std::uint8_t> ReadAll(int fd) {
    std::vector<std::uint8_t> all;
    std::uint8_t bytes[4096];
    ssize_t got = 0;
    while ((got = ::recv(fd, bytes, sizeof bytes, 0)) > 0) {
        all.insert(all.end(), bytes, bytes + got);
    }
    return all;
}

std::vector<std::uint8_t> ReadExact(int fd, std::size_t count) {
    std::vector<std::uint8_t> bytes(count);
    EXPECT_EQ(::recv(fd, bytes.data(), count, MSG_WAITALL), static_cast<ssize_t>(count));
    return bytes;
}

class CLinkPumpTest : public ::testing::Test {
protected:
    // m_handheld.m_fd[0] is the handheld, m_desktop.m_fd[0] the desktop; the pump has the others.
    SSocketPair m_handheld;
    SSocketPair m_desktop;
    CSteadyLinkClock m_clock;
};

TEST_F(CLinkPumpTest, CarriesBothWaysUntilAnEndHangsUp) {
    CLinkRelay relay(SLinkRate{100'000'000, 8, 0us}, m_clock);
    std::thread pump([&] { CLinkPump(m_handheld.m_fd[1], m_desktop.m_fd[1], relay).Run(); });
    const std::vector<std::uint8_t> hello = {'h', 'e', 'l', 'l', 'o'};
    const std::vector<std::uint8_t> answer(3000, 0x42);
    ::send(m_handheld.m_fd[0], hello.data(), hello.size(), 0);
    EXPECT_EQ(ReadExact(m_desktop.m_fd[0], hello.size()), hello);
    ::send(m_desktop.m_fd[0], answer.data(), answer.size(), 0);
    EXPECT_EQ(ReadExact(m_handheld.m_fd[0], answer.size()), answer);
    m_handheld.Close(0);
    EXPECT_TRUE(ReadAll(m_desktop.m_fd[0]).empty()); // the hang-up arrives
    m_desktop.Close(0);
    pump.join();
    EXPECT_EQ(relay.Counts().m_toDesktop, hello.size());
    EXPECT_EQ(relay.Counts().m_toHandheld, answer.size());
    EXPECT_EQ(relay.Counts().m_turnarounds, 1u);
}

// 4,000 bytes at 1 Mbit/s are 32 ms on the line: the handheld hangs up long before they arrive.
TEST_F(CLinkPumpTest, BytesOnTheirWayArriveBeforeTheHangUp) {
    CLinkRelay relay(SLinkRate{1'000'000, 8, 5000us}, m_clock);
    std::thread pump([&] { CLinkPump(m_handheld.m_fd[1], m_desktop.m_fd[1], relay).Run(); });
    const std::vector<std::uint8_t> bytes(4000, 0x17);
    ASSERT_EQ(::send(m_handheld.m_fd[0], bytes.data(), bytes.size(), 0), 4000);
    m_handheld.Close(0);
    EXPECT_EQ(ReadAll(m_desktop.m_fd[0]), bytes);
    m_desktop.Close(0);
    pump.join();
}

// What the desktop sends after the handheld has gone is read and dropped, and the pump ends
// when the desktop hangs up too.
TEST_F(CLinkPumpTest, AnEndLeftAloneIsHeardOutAndLetGo) {
    CLinkRelay relay(SLinkRate{100'000'000, 8, 0us}, m_clock);
    std::thread pump([&] { CLinkPump(m_handheld.m_fd[1], m_desktop.m_fd[1], relay).Run(); });
    m_handheld.Close(0);
    EXPECT_TRUE(ReadAll(m_desktop.m_fd[0]).empty());
    const std::uint8_t late[] = {1, 2, 3};
    ::send(m_desktop.m_fd[0], late, sizeof late, MSG_NOSIGNAL);
    m_desktop.Close(0);
    pump.join();
    EXPECT_EQ(relay.Counts().m_toHandheld, 0u);
}

} // namespace
