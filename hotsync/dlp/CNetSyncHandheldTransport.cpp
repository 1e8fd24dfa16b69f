/*
 * Plays the handheld's end of a NetSync connection. Open exchanges the fixed opening packets with
 * the desktop, after which Receive and Send carry messages. The transaction id of the last packet
 * received is kept between them, so each reply goes out under its request's id.
 */
#include "hotsync/dlp/CNetSyncHandheldTransport.h"

#include "hotsync/dlp/CDlpProtocolError.h"
#include "hotsync/dlp/CNetSyncTransport.h"
#include "hotsync/dlp/NetSyncPacket.h"

namespace {

// The handheld's opening packets, shaped as the recorded handhelds' (with the loopback address
// where theirs carry their own); the desktop reads only their first byte.
const std::vector<std::uint8_t> kHello = {0x90, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                                          0x00, 0x20, 0x00, 0x00, 0x00, 0x08, 0x02, 0x00,
                                          0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
const std::vector<std::uint8_t> kFirstAnswer = {
    0x92, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x20, 0x00, 0x00, 0x00,
    0x24, 0xff, 0xff, 0xff, 0xff, 0x3c, 0x00, 0x3c, 0x00, 0x00, 0x00, 0x00, 0x40,
    0x00, 0x00, 0x00, 0x02, 0x7f, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
const std::vector<std::uint8_t> kSecondAnswer = {0x93, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
constexpr std::uint8_t kHelloXid = 0xff;

} // namespace

void CNetSyncHandheldTransport::SendPacket(std::uint8_t xid,
                                           const std::vector<std::uint8_t>& payload) {
    SNetSyncPacket packet;
    packet.m_bXid = xid;
    packet.m_payload = payload;
    m_stream.Write(packet.Encode());
}

// Returns the packet's transaction id, so that the answer can carry it.
std::uint8_t CNetSyncHandheldTransport::ReceiveOpeningStep(std::uint8_t expectedFirstByte) {
    const SNetSyncPacket packet = SNetSyncPacket::Read(m_reader);
    // The empty check must come first, as payload[0] needs at least one byte.
    if (packet.m_payload.empty() || packet.m_payload[0] != expectedFirstByte) {
        throw CDlpProtocolError("the desktop's NetSync opening is not the expected packet");
    }
    return packet.m_bXid;
}

void CNetSyncHandheldTransport::Open() {
    SendPacket(kHelloXid, kHello);
    // The argument is evaluated before SendPacket runs, so the desktop's packet is read and
    // checked before the answer is sent. A wrong packet throws, and nothing is sent in reply.
    SendPacket(ReceiveOpeningStep(CNetSyncTransport::DesktopHello()[0]), kFirstAnswer);
    SendPacket(ReceiveOpeningStep(CNetSyncTransport::DesktopSecond()[0]), kSecondAnswer);
}

std::vector<std::uint8_t> CNetSyncHandheldTransport::Receive() {
    SNetSyncPacket packet = SNetSyncPacket::Read(m_reader);
    // Kept for Send; opening steps leave it untouched.
    m_bXid = packet.m_bXid;
    return std::move(packet.m_payload);
}

void CNetSyncHandheldTransport::Send(std::span<const std::uint8_t> message) {
    // Receive must come first, and a second Receive before this Send would replace the id of the
    // earlier request.
    SendPacket(m_bXid, {message.begin(), message.end()});
}
