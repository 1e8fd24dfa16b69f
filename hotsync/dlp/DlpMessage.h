#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// One argument of a DLP message: its id (0x20 upwards) and bytes. On the wire the id's top
// bits say how the size follows: none, a size byte; 0x80, a pad byte and 16 bits; 0x40, a pad
// byte and 32 bits. Encoding takes the smallest form that holds the size.
struct SDlpArgument {
    static constexpr std::uint8_t kFirstId = 0x20;

    std::uint8_t m_bId = kFirstId;
    std::vector<std::uint8_t> m_data;
};

// A request: the command byte, an argument count and the arguments.
struct SDlpRequest {
    std::uint8_t m_bCommand = 0;
    std::vector<SDlpArgument> m_args;

    std::vector<std::uint8_t> Encode() const;
    // Throws CDlpProtocolError for a count or a length beyond the message, or bytes after the
    // last argument.
    static SDlpRequest Decode(std::span<const std::uint8_t> message);
};

// A response: the command byte with its top bit set, an argument count, a 16-bit error code
// (0: success) and the arguments.
struct SDlpResponse {
    static constexpr std::uint8_t kResponseBit = 0x80;

    std::uint8_t m_bCommand = 0; // without kResponseBit
    std::uint16_t m_wError = 0;
    std::vector<SDlpArgument> m_args;

    std::vector<std::uint8_t> Encode() const;
    // Throws CDlpProtocolError as SDlpRequest::Decode does, and for a message that is not a
    // response.
    static SDlpResponse Decode(std::span<const std::uint8_t> message);
    // The argument with the given id, or nullptr.
    const SDlpArgument* Find(std::uint8_t id) const;
};
