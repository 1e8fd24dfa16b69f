#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

// What a line carries: its rate in bits a second, the bits each byte takes on it (10 on a
// serial line: a start and a stop bit around the eight; 8 on a network, whose packet headers
// are left out), and the fixed time a byte takes from one end to the other once sent.
struct SLinkRate {
    static constexpr unsigned kSerialBitsPerByte = 10;
    static constexpr unsigned kNetworkBitsPerByte = 8;

    std::uint64_t m_bitsPerSecond = 115200;
    unsigned m_bitsPerByte = kSerialBitsPerByte;
    std::chrono::microseconds m_oneWayDelay{0};

    // "RATE[:DELAY_MS]": the rate in bits a second, with k or M for thousands and millions
    // ("115200", "57600:5", "5M:2"), and the one-way delay in milliseconds (decimals allowed).
    // Throws std::invalid_argument saying what is wrong with the text.
    static SLinkRate Parse(const std::string& text, unsigned bitsPerByte);

    // How long the line takes to send count bytes, one after another.
    std::chrono::nanoseconds SendTime(std::uint64_t count) const;
    // Bytes a second.
    double BytesPerSecond() const;
    // "115200 bit/s (10 bits a byte), 2 ms each way".
    std::string Text() const;
};
