#include <gtest/gtest.h>
#include <stdexcept>

#include "handheld/link/SLinkRate.h"

namespace {

using namespace std::chrono_literals;

struct SRateCase {
    const char* m_text;
    std::uint64_t m_bitsPerSecond;
    std::chrono::microseconds m_delay;
};

TEST(SLinkRateTest, ReadsRatesAndDelays) {
    const SRateCase cases[] = {
        {"9600", 9600, 0us},         {"57600:5", 57600, 5000us}, {"115200:0", 115200, 0us},
        {"5M:2", 5'000'000, 2000us}, {"1.5M", 1'500'000, 0us},   {"64k:0.25", 64000, 250us},
    };
    for (const SRateCase& c : cases) {
        const SLinkRate rate = SLinkRate::Parse(c.m_text, SLinkRate::kSerialBitsPerByte);
        EXPECT_EQ(rate.m_bitsPerSecond, c.m_bitsPerSecond) << c.m_text;
        EXPECT_EQ(rate.m_oneWayDelay, c.m_delay) << c.m_text;
        EXPECT_EQ(rate.m_bitsPerByte, SLinkRate::kSerialBitsPerByte);
    }
}

TEST(SLinkRateTest, RefusesWhatIsNotARate) {
    for (const char* text : {"", "0", "-9600", "fast", "5G", "5M:", "5M:x", "5M:-1", "5M:2:3",
                             "115200 ", "0.1", "99999999M", "9600:60001"}) {
        EXPECT_THROW(SLinkRate::Parse(text, SLinkRate::kSerialBitsPerByte), std::invalid_argument)
            << text;
    }
}

// A serial byte is 10 bits, a network byte 8; a part of a nanosecond counts as a whole one.
TEST(SLinkRateTest, SendTimeCountsTheBitsOfEachByte) {
    const SLinkRate serial{115200, SLinkRate::kSerialBitsPerByte, 0us};
    EXPECT_EQ(serial.SendTime(11520), 1s);
    EXPECT_EQ(serial.SendTime(1), 86806ns);
    EXPECT_EQ(serial.SendTime(0), 0ns);
    const SLinkRate network{5'000'000, SLinkRate::kNetworkBitsPerByte, 0us};
    EXPECT_EQ(network.SendTime(625), 1ms);
    EXPECT_DOUBLE_EQ(network.BytesPerSecond(), 625000.0);
    EXPECT_EQ(SLinkRate({9600, 10, 2500us}).Text(), "9600 bit/s (10 bits a byte), 2.5 ms each way");
}

} // namespace
