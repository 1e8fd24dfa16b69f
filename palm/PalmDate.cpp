#include "palm/PalmDate.h"

std::uint32_t PalmDateFromUnix(std::time_t utc) {
    std::tm local{};
    ::localtime_r(&utc, &local);
    const long long seconds = static_cast<long long>(utc) + local.tm_gmtoff + kPalmEpochOffset;
    if (seconds < 0) {
        return 0;
    }
    return static_cast<std::uint32_t>(seconds);
}

std::uint32_t PalmDateNow() {
    return PalmDateFromUnix(std::time(nullptr));
}
