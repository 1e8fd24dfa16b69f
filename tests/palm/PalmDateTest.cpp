#include "palm/PalmDate.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace {

// Palm dates are local time: the zone is fixed for each case.
class PalmDateTest : public testing::Test {
protected:
    void SetUp() override {
        const char* zone = std::getenv("TZ");
        m_hadZone = zone != nullptr;
        m_zone = m_hadZone ? zone : "";
    }
    void TearDown() override {
        if (m_hadZone) {
            UseZone(m_zone);
        } else {
            ::unsetenv("TZ");
            ::tzset();
        }
    }

    static void UseZone(const std::string& zone) {
        ::setenv("TZ", zone.c_str(), 1);
        ::tzset();
    }

private:
    bool m_hadZone = false;
    std::string m_zone;
};

TEST_F(PalmDateTest, SecondsFrom1904InTheHandheldsLocalTime) {
    UseZone("UTC0");
    EXPECT_EQ(PalmDateFromUnix(0), kPalmEpochOffset);
    EXPECT_EQ(PalmDateFromUnix(86400), kPalmEpochOffset + 86400);
    UseZone("EST5"); // five hours west of UTC, all year
    EXPECT_EQ(PalmDateFromUnix(0), kPalmEpochOffset - 5 * 3600);
}

// A moment before the epoch cannot be a Palm date: it stays 0 rather than wrapping round to a
// date far in the future.
TEST_F(PalmDateTest, MomentsBeforeTheEpochAreZero) {
    UseZone("UTC0");
    const std::time_t epoch = -static_cast<std::time_t>(kPalmEpochOffset);
    EXPECT_EQ(PalmDateFromUnix(epoch), 0u);
    EXPECT_EQ(PalmDateFromUnix(epoch + 1), 1u);
    EXPECT_EQ(PalmDateFromUnix(epoch - 1), 0u);
    UseZone("EST5");
    EXPECT_EQ(PalmDateFromUnix(epoch + 5 * 3600 - 1), 0u);
}

} // namespace
