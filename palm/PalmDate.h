#pragma once

#include <chrono>
#include <cstdint>
#include <ctime>

// Palm dates count seconds from 1 January 1904, 00:00, in the handheld's local time.
inline constexpr std::chrono::sys_days kPalmEpoch = std::chrono::year(1904) / 1 / 1;
// Seconds between 1 January 1904 and 1 January 1970.
inline constexpr std::uint32_t kPalmEpochOffset = 2082844800u;
static_assert(std::chrono::sys_seconds(kPalmEpoch) + std::chrono::seconds(kPalmEpochOffset) ==
              std::chrono::sys_seconds(std::chrono::sys_days(std::chrono::year(1970) / 1 / 1)));

std::uint32_t PalmDateFromUnix(std::time_t utc);
std::uint32_t PalmDateNow();
