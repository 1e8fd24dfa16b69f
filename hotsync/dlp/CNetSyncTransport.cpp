#include "hotsync/dlp/CNetSyncTransport.h"

#include <string>

#include "hotsync/dlp/CDlpProtocolError.h"
#include "hotsync/dlp/NetSyncPacket.h"

const std::vector<std::uint8_t>& CNetSyncTransport::DesktopHello() {
    // Taken as the handheld expects it; its fields are not interpreted on either side.
    static const std::vector<std::uint8_t> bytes = {
        0x12, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x20, 0x00, 0x00, 0x00,
        0x24, 0xff, 0xff, 0xff, 0xff, 0x3c, 0x00, 0x3c, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0xc0, 0xa8, 0x01, 0x21, 0x04, 0x27, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    return bytes;
}

const std::vector<std::uint8_t>& CNetSyncTransport::DesktopSecond() {
    static const std::vector<std::uint8_t> bytes = {
        0x13, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x20, 0x00, 0x00,
        0x00, 0x20, 0xff, 0xff, 0xff, 0xff, 0x00, 0x3c, 0x00, 0x3c, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    return bytes;
}

std::vector<std::uint8_t> CNetSyncTransport::ReceiveOpeningStep(std::uint8_t expectedFirstByte) {
    std::vector<std::uint8_t> payload = SNetSyncPacket::Read(m_reader).m_payload;
    if (payload.empty() || payload[0] != expectedFirstByte) {
        throw CDlpProtocolError("the handheld's NetSync opening is not the expected packet");
    }
    return payload;
}

void CNetSyncTransport::Open() {
    ReceiveOpeningStep(kHandheldHello);
    SendPacket(++m_bXid, DesktopHello());
    ReceiveOpeningStep(0x92);
    SendPacket(++m_bXid, DesktopSecond());
    ReceiveOpeningStep(0x93);
}

void CNetSyncTransport::SendPacket(std::uint8_t xid, std::span<const std::uint8_t> payload) {
    SNetSyncPacket packet;
    packet.m_bXid = xid;
    packet.m_payload.assign(payload.begin(), payload.end());
    m_stream.Write(packet.Encode());
}

void CNetSyncTransport::Send(std::span<const std::uint8_t> message) {
    // Transaction ids run 1..255 and wrap; 0 is not used.
    m_bXid = m_bXid == 0xff ? 1 : static_cast<std::uint8_t>(m_bXid + 1);
    SendPacket(m_bXid, message);
}

std::vector<std::uint8_t> CNetSyncTransport::Receive() {
    SNetSyncPacket packet = SNetSyncPacket::Read(m_reader);
    if (packet.m_bXid != m_bXid) {
        throw CDlpProtocolError("NetSync answer with transaction id " +
                                std::to_string(packet.m_bXid) + " to request " +
                                std::to_string(m_bXid));
    }
    return std::move(packet.m_payload);
}
