#pragma once

#include <chrono>

// The time a link relay goes by: the steady clock, or a clock a test sets.
class ILinkClock {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    virtual ~ILinkClock() = default;
    virtual TimePoint Now() const = 0;
};

class CSteadyLinkClock : public ILinkClock {
public:
    TimePoint Now() const override { return std::chrono::steady_clock::now(); }
};
