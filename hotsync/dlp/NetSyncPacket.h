#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "hotsync/dlp/ITransport.h"

class CStreamReader;

// A NetSync packet: data type 0x01, transaction id, 32-bit big-endian length, then the payload
// (one DLP message, or a step of the opening exchange). The USB form uses the same framing.
struct SNetSyncPacket {
    static constexpr std::size_t kHeaderSize = 6;
    static constexpr std::uint8_t kDataType = 0x01;

    std::uint8_t m_bXid = 0;
    std::vector<std::uint8_t> m_payload;

    std::vector<std::uint8_t> Encode() const;
    // Reads one packet; throws CDlpProtocolError for a wrong data type or an oversized length.
    static SNetSyncPacket Read(CStreamReader& reader);
};
