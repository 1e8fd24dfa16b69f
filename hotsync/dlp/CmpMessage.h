#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// The Connection Management Protocol message that opens a serial HotSync: the handheld's
// wakeup, the desktop's init (or abort). Type, flags, protocol version, two reserved bytes,
// the baud rate.
struct SCmpMessage {
    static constexpr std::size_t kSize = 10;
    static constexpr std::uint8_t kWakeup = 1;
    static constexpr std::uint8_t kInit = 2;
    static constexpr std::uint8_t kAbort = 3;
    // Flags of an init: switch to the named baud rate; PADP long sizes understood.
    static constexpr std::uint8_t kChangeBaud = 0x80;
    static constexpr std::uint8_t kLongPackets = 0x10;

    std::uint8_t m_bType = kInit;
    std::uint8_t m_bFlags = 0;
    std::uint8_t m_bVersionMajor = 1;
    std::uint8_t m_bVersionMinor = 1;
    std::uint16_t m_wReserved = 0;
    std::uint32_t m_dwBaudRate = 0;

    std::vector<std::uint8_t> Encode() const;
    // Throws CDlpProtocolError when the bytes are not exactly one CMP message.
    static SCmpMessage Decode(std::span<const std::uint8_t> bytes);
};
