#pragma once

#include <cstdint>
#include <ctime>

// Palm dates count seconds from 1 January 1904, 00:00, in the handheld's local time.
constexpr std::uint32_t kPalmEpochOffset = 2082844800; // 1904 to 1970

std::uint32_t PalmDateFromUnix(std::time_t utc);
std::uint32_t PalmDateNow();
