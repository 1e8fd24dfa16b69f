#pragma once

#include <cstdint>

// The rate of a real serial line, which the CMP exchange agrees on: the serial transports name
// or accept a rate the line can take, and switch the line to it once the exchange is done. On
// TCP and USB there is no line and the rate means nothing.
class ISerialLineRate {
public:
    virtual ~ISerialLineRate() = default;

    // The fastest rate the line can be set to that is not above rate.
    virtual std::uint32_t FastestUpTo(std::uint32_t rate) const = 0;
    // Lets what was written go out at the old rate, then sets both directions to rate (one
    // FastestUpTo gave).
    virtual void Switch(std::uint32_t rate) = 0;
};
