#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

class CStreamReader;

// A packet of the Serial Link Protocol: signature BE EF ED, destination and source socket,
// packet type, body size, transaction id, a header checksum (the sum of the nine bytes
// before it), the body, and a CRC-16 over header and body.
struct SSlpPacket {
    static constexpr std::size_t kHeaderSize = 10;
    static constexpr std::size_t kCrcSize = 2;
    static constexpr std::uint8_t kDlpSocket = 3;
    static constexpr std::uint8_t kTypePadp = 2;
    static constexpr std::uint8_t kTypeLoopback = 3;

    std::uint8_t m_bDest = kDlpSocket;
    std::uint8_t m_bSource = kDlpSocket;
    std::uint8_t m_bType = kTypePadp;
    std::uint8_t m_bXid = 0;
    std::vector<std::uint8_t> m_body;

    std::vector<std::uint8_t> Encode() const;
    // The whole packet's size, from its header's size field.
    static std::size_t SizeFromHeader(std::span<const std::uint8_t> header);
    // Reads one packet; throws CDlpProtocolError for a wrong signature, header checksum or CRC.
    static SSlpPacket Read(CStreamReader& reader);
};

// CRC-16/CCITT (polynomial 0x1021, start 0), as SLP carries it.
std::uint16_t SlpCrc16(std::span<const std::uint8_t> bytes);
