#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// One fragment of the Packet Assembly/Disassembly Protocol inside an SLP body: type, flags,
// then a 16-bit size (a 32-bit one with the long flag). The first fragment's size is the
// whole message's size, a later fragment's is its offset in the message; an
// acknowledgement repeats the size of the fragment it acknowledges.
struct SPadpFragment {
    static constexpr std::uint8_t kData = 1;
    static constexpr std::uint8_t kAck = 2;
    static constexpr std::uint8_t kTickle = 4;
    static constexpr std::uint8_t kAbort = 8;

    static constexpr std::uint8_t kFirst = 0x80;
    static constexpr std::uint8_t kLast = 0x40;
    static constexpr std::uint8_t kMemoryError = 0x20;
    static constexpr std::uint8_t kLongSize = 0x10;

    std::uint8_t m_bType = kData;
    std::uint8_t m_bFlags = kFirst | kLast;
    std::uint32_t m_dwSize = 0;
    std::vector<std::uint8_t> m_data;

    bool operator==(const SPadpFragment&) const = default;
    bool IsFirst() const { return (m_bFlags & kFirst) != 0; }
    bool IsLast() const { return (m_bFlags & kLast) != 0; }

    // The long size form is written when the flags ask for it or the size needs it.
    std::vector<std::uint8_t> Encode() const;
    // Throws CDlpProtocolError for a body shorter than its header.
    static SPadpFragment Decode(std::span<const std::uint8_t> body);
};
