#include "handheld/dlp/CSerialTransport.h"

#include "handheld/dlp/CDlpProtocolError.h"
#include "handheld/dlp/CmpMessage.h"

void CSerialTransport::Open() {
    m_link.Expect(SExpectedXid::Any());
    const auto [xid, bytes] = m_link.Receive();
    if (SCmpMessage::Decode(bytes).m_bType != SCmpMessage::kWakeup) {
        throw CDlpProtocolError("the handheld's opening is not a CMP wakeup");
    }
    m_bXid = xid;
    SCmpMessage init;
    init.m_bFlags = SCmpMessage::kChangeBaud | SCmpMessage::kLongPackets;
    init.m_dwBaudRate = kBaudRate;
    // The init keeps the wakeup's transaction id; repeats of the wakeup are still answered.
    m_link.AnswerWaiting();
    m_link.Send(m_bXid, init.Encode());
}

void CSerialTransport::Send(std::span<const std::uint8_t> message) {
    m_link.AnswerWaiting();
    m_bXid = m_bXid == 0xff ? 1 : static_cast<std::uint8_t>(m_bXid + 1);
    m_link.Expect(SExpectedXid::Only(m_bXid));
    m_link.Send(m_bXid, message);
}

std::vector<std::uint8_t> CSerialTransport::Receive() {
    return m_link.Receive().second;
}
