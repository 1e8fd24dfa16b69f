// The relay's pacing, checked by counting on a clock the test sets: no test here waits.
#include <gtest/gtest.h>

#include "handheld/link/CLinkRelay.h"

namespace {

using namespace std::chrono_literals;

class CSetClock : public ILinkClock {
public:
    TimePoint Now() const override { return m_now; }
    void Set(std::chrono::nanoseconds sinceStart) { m_now = kStart + sinceStart; }

    static constexpr TimePoint kStart = TimePoint(std::chrono::hours(1));

private:
    TimePoint m_now = kStart;
};

std::vector<std::uint8_t> Bytes(std::size_t count) {
    return std::vector<std::uint8_t>(count, 0x5a);
}

SLinkRate Serial(std::uint64_t baud, std::chrono::microseconds delay = 0us) {
    return SLinkRate{baud, SLinkRate::kSerialBitsPerByte, delay};
}

class CLinkRelayTest : public ::testing::Test {
protected:
    // When the next piece arrives, since the start.
    std::chrono::nanoseconds Due(const CLinkRelay& relay) const {
        return *relay.NextDue() - CSetClock::kStart;
    }

    CSetClock m_clock;
};

// 96 bytes of 10 bits at 9600 baud take a tenth of a second; nothing arrives before its last bit.
TEST_F(CLinkRelayTest, APieceArrivesWholeOnceItsLastByteIsSent) {
    CLinkRelay relay(Serial(9600), m_clock);
    relay.Take(ELinkEnd::Handheld, Bytes(96));
    EXPECT_EQ(Due(relay), 100ms);
    m_clock.Set(100ms - 1ns);
    EXPECT_TRUE(relay.Deliver(ELinkEnd::Desktop).empty());
    m_clock.Set(100ms);
    EXPECT_TRUE(relay.Deliver(ELinkEnd::Handheld).empty());
    EXPECT_EQ(relay.Deliver(ELinkEnd::Desktop).size(), 96u);
    EXPECT_FALSE(relay.NextDue());
}

// Bytes that come while the line still sends others wait for it; bytes after a pause go at once.
TEST_F(CLinkRelayTest, BytesWaitForTheLineOnlyWhileItIsBusy) {
    CLinkRelay relay(Serial(57600, 2000us), m_clock);
    relay.Take(ELinkEnd::Desktop, Bytes(576)); // 100 ms on the line
    m_clock.Set(10ms);
    relay.Take(ELinkEnd::Desktop, Bytes(288)); // sent from 100 to 150 ms
    m_clock.Set(1s);
    relay.Take(ELinkEnd::Desktop, Bytes(288)); // an idle line: 1000 to 1050 ms
    const std::vector<std::chrono::milliseconds> expected = {102ms, 152ms, 1052ms};
    for (const std::chrono::milliseconds due : expected) {
        EXPECT_EQ(Due(relay), due);
        m_clock.Set(due);
        EXPECT_FALSE(relay.Deliver(ELinkEnd::Handheld).empty());
    }
    EXPECT_EQ(relay.Counts().m_toHandheld, 1152u);
    EXPECT_EQ(relay.Counts().m_carried, 1052ms);
}

// Each direction has its own line: an answer sent while the request is still on its way does
// not wait for it.
TEST_F(CLinkRelayTest, BothDirectionsCarryAtOnce) {
    CLinkRelay relay(SLinkRate{5'000'000, SLinkRate::kNetworkBitsPerByte, 2000us}, m_clock);
    relay.Take(ELinkEnd::Handheld, Bytes(625)); // 1 ms at 5 Mbit/s
    relay.Take(ELinkEnd::Desktop, Bytes(1250));
    EXPECT_EQ(Due(relay), 3ms);
    m_clock.Set(3ms);
    EXPECT_EQ(relay.Deliver(ELinkEnd::Desktop).size(), 625u);
    EXPECT_TRUE(relay.Deliver(ELinkEnd::Handheld).empty());
    EXPECT_EQ(Due(relay), 4ms);
    m_clock.Set(4ms);
    EXPECT_EQ(relay.Deliver(ELinkEnd::Handheld).size(), 1250u);
}

// Pieces delivered together keep their order.
TEST_F(CLinkRelayTest, PiecesDueTogetherComeInOrder) {
    CLinkRelay relay(Serial(115200), m_clock);
    const std::vector<std::uint8_t> first = {1, 2, 3};
    const std::vector<std::uint8_t> second = {4, 5};
    relay.Take(ELinkEnd::Handheld, first);
    relay.Take(ELinkEnd::Handheld, second);
    m_clock.Set(1s);
    EXPECT_EQ(relay.Deliver(ELinkEnd::Desktop), (std::vector<std::uint8_t>{1, 2, 3, 4, 5}));
}

TEST_F(CLinkRelayTest, CountsBytesEachWayAndTheTurnarounds) {
    CLinkRelay relay(Serial(115200), m_clock);
    const ELinkEnd H = ELinkEnd::Handheld;
    const ELinkEnd D = ELinkEnd::Desktop;
    // Two pieces one way are one turn: the handheld's acknowledgement and its answer.
    for (const ELinkEnd from : {H, H, D, H, H, D, D, H}) {
        relay.Take(from, Bytes(from == H ? 10 : 3));
    }
    relay.Take(D, {}); // nothing sent is no turn
    EXPECT_EQ(relay.Counts().m_toDesktop, 50u);
    EXPECT_EQ(relay.Counts().m_toHandheld, 9u);
    EXPECT_EQ(relay.Counts().m_turnarounds, 4u);
}

TEST_F(CLinkRelayTest, DroppedBytesNeverArrive) {
    CLinkRelay relay(Serial(9600), m_clock);
    relay.Take(ELinkEnd::Desktop, Bytes(10));
    EXPECT_TRUE(relay.Carrying(ELinkEnd::Handheld));
    relay.Drop(ELinkEnd::Handheld);
    EXPECT_FALSE(relay.Carrying(ELinkEnd::Handheld));
    EXPECT_FALSE(relay.NextDue());
}

TEST_F(CLinkRelayTest, CountsPrintWithTheTimeTheLineNeeds) {
    CLinkRelay relay(Serial(115200), m_clock);
    relay.Take(ELinkEnd::Handheld, Bytes(11520)); // 1 s
    relay.Take(ELinkEnd::Desktop, Bytes(5760));   // 0.5 s, at the same time
    m_clock.Set(2s);
    relay.Deliver(ELinkEnd::Desktop);
    relay.Deliver(ELinkEnd::Handheld);
    EXPECT_EQ(relay.Counts().LineTime(relay.Rate()), 1500ms);
    EXPECT_EQ(relay.Counts().Text(relay.Rate()),
              "11520 bytes to the desktop, 5760 to the handheld, 1 turnaround; the bytes need "
              "1.500 s on the line, carried in 1.000 s");
}

} // namespace
