#include "hotsync/dlp/CSerialHandheldTransport.h"

#include <string>

#include "hotsync/dlp/CDlpProtocolError.h"
#include "hotsync/dlp/CmpMessage.h"
#include "hotsync/dlp/SlpPacket.h"

namespace {

// The wakeup's transaction id, as the recorded handhelds send it; the init answers on it.
constexpr std::uint8_t kWakeupXid = 0xff;
// The recorded handhelds' CMP version.
constexpr std::uint8_t kCmpVersionMinor = 3;

// Until the init allows long sizes the handheld writes short ones.
constexpr SPadpStyle kBeforeInit{CSerialHandheldTransport::kFragmentSize, false, true};
constexpr SPadpStyle kAfterInit{CSerialHandheldTransport::kFragmentSize, true, true};

} // namespace

CSerialHandheldTransport::CSerialHandheldTransport(IByteStream& stream,
                                                   std::chrono::milliseconds timeout,
                                                   std::uint32_t offeredBaud, ISerialLineRate* line)
    : m_stream(stream), m_link(stream, timeout, kBeforeInit, "the desktop"), m_line(line),
      m_dwOfferedBaud(offeredBaud), m_dwBaudRate(offeredBaud) {}

void CSerialHandheldTransport::SendLoopbackCheck() {
    // A handheld tries the line with an empty loopback packet before its wakeup; the desktop
    // passes it over.
    SSlpPacket packet;
    packet.m_bType = SSlpPacket::kTypeLoopback;
    m_stream.Write(packet.Encode());
}

void CSerialHandheldTransport::Open() {
    SendLoopbackCheck();
    SCmpMessage wakeup;
    wakeup.m_bType = SCmpMessage::kWakeup;
    wakeup.m_bFlags = SCmpMessage::kLongPackets;
    wakeup.m_bVersionMinor = kCmpVersionMinor;
    wakeup.m_dwBaudRate = m_dwOfferedBaud;
    m_link.Expect(SExpectedXid::Only(kWakeupXid));
    m_link.Send(kWakeupXid, wakeup.Encode());
    const SCmpMessage init = SCmpMessage::Decode(m_link.Receive().second);
    if (init.m_bType != SCmpMessage::kInit) {
        throw CDlpProtocolError("the desktop answered the CMP wakeup with message type " +
                                std::to_string(init.m_bType) + ", not an init");
    }
    if ((init.m_bFlags & SCmpMessage::kChangeBaud) != 0) {
        if (init.m_dwBaudRate == 0 || init.m_dwBaudRate > m_dwOfferedBaud) {
            throw CDlpProtocolError("the desktop's CMP init names " +
                                    std::to_string(init.m_dwBaudRate) + " baud, beyond the " +
                                    std::to_string(m_dwOfferedBaud) + " offered");
        }
        m_dwBaudRate = init.m_dwBaudRate;
        if (m_line != nullptr) {
            // The acknowledgement of the init goes out at the old rate first.
            m_line->Switch(m_dwBaudRate);
        }
    }
    if ((init.m_bFlags & SCmpMessage::kLongPackets) != 0) {
        m_link.SetStyle(kAfterInit);
    }
    m_bXid = kWakeupXid;
    m_link.Expect(SExpectedXid::AnyBut(m_bXid));
}

std::vector<std::uint8_t> CSerialHandheldTransport::Receive() {
    auto [xid, request] = m_link.Receive();
    m_bXid = xid;
    // A request that comes while the response goes out is kept; repeats of this one are not.
    m_link.Expect(SExpectedXid::AnyBut(m_bXid));
    return std::move(request);
}

void CSerialHandheldTransport::Send(std::span<const std::uint8_t> message) {
    m_link.Send(m_bXid, message);
}
