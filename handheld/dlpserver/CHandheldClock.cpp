#include "handheld/dlpserver/CHandheldClock.h"

#include <algorithm>

#include "palm/PalmDate.h"

std::uint32_t CHandheldClock::Now() const {
    const std::int64_t now = std::int64_t{PalmDateNow()} + m_llOffset;
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(now, 1, 0xffffffff));
}

void CHandheldClock::Set(std::uint32_t palmDate) {
    m_llOffset = std::int64_t{palmDate} - std::int64_t{PalmDateNow()};
}
