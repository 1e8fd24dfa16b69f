#pragma once

#include <cstdint>

// The simulated handheld's clock: the PC's local time, moved by what a desktop set it to
// (SetSysDateTime). The offset is what device.conf keeps.
class CHandheldClock {
public:
    explicit CHandheldClock(std::int64_t offsetSeconds = 0) : m_llOffset(offsetSeconds) {}

    // The handheld's time now, as a Palm date.
    std::uint32_t Now() const;
    // From now on the clock counts on from palmDate.
    void Set(std::uint32_t palmDate);
    std::int64_t Offset() const { return m_llOffset; }

private:
    std::int64_t m_llOffset;
};
