/*
 * Writes and reads NetSync packets. Reading takes the fixed-size header first, because its length
 * field says how many payload bytes to ask for; after a good packet the stream stands at the next
 * header.
 */
#include "hotsync/dlp/NetSyncPacket.h"

#include <string>

#include "hotsync/dlp/CDlpProtocolError.h"
#include "hotsync/dlp/CStreamReader.h"
#include "palm/BigEndian.h"

std::vector<std::uint8_t> SNetSyncPacket::Encode() const {
    CBigEndianWriter writer;
    writer.WriteByte(kDataType);
    writer.WriteByte(m_bXid);
    writer.WriteDword(static_cast<std::uint32_t>(m_payload.size()));
    writer.WriteBytes(m_payload);
    return writer.Take();
}

SNetSyncPacket SNetSyncPacket::Read(CStreamReader& reader) {
    const std::vector<std::uint8_t> header = reader.ReadExact(kHeaderSize);
    CBigEndianReader fields(header, "NetSync header");
    const std::uint8_t type = fields.ReadByte();
    SNetSyncPacket packet;
    packet.m_bXid = fields.ReadByte();
    const std::uint32_t length = fields.ReadDword();
    if (type != kDataType) {
        throw CDlpProtocolError("NetSync packet of unknown data type " + std::to_string(type));
    }
    // Must come before the payload is read: a damaged length could otherwise ask for almost 4 GiB.
    // Exactly kMaxMessageSize still passes.
    if (length > ITransport::kMaxMessageSize) {
        throw CDlpProtocolError("NetSync packet length " + std::to_string(length) +
                                " is beyond any DLP message");
    }
    packet.m_payload = reader.ReadExact(length);
    return packet;
}
