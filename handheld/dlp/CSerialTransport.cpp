#include "handheld/dlp/CSerialTransport.h"

#include <thread>

#include "handheld/dlp/CDlpProtocolError.h"
#include "handheld/dlp/CmpMessage.h"

void CSerialTransport::Open() {
    m_link.Expect(SExpectedXid::Any());
    const auto [xid, bytes] = m_link.Receive();
    const SCmpMessage wakeup = SCmpMessage::Decode(bytes);
    if (wakeup.m_bType != SCmpMessage::kWakeup) {
        throw CDlpProtocolError("the handheld's opening is not a CMP wakeup");
    }
    m_bXid = xid;
    SCmpMessage init;
    init.m_bFlags = SCmpMessage::kChangeBaud | SCmpMessage::kLongPackets;
    init.m_dwBaudRate = kBaudRate;
    if (m_line != nullptr) {
        // A wakeup that offers no rate, or none the line takes, keeps the line at 9600.
        init.m_dwBaudRate = m_line->FastestUpTo(wakeup.m_dwBaudRate);
        if (init.m_dwBaudRate == 0) {
            init.m_bFlags &= static_cast<std::uint8_t>(~SCmpMessage::kChangeBaud);
        }
    }
    // The init keeps the wakeup's transaction id; repeats of the wakeup are still answered.
    m_link.AnswerWaiting();
    m_link.Send(m_bXid, init.Encode());
    // The handheld has acknowledged the init at the old rate and switches too, once its
    // acknowledgement has gone out: a request sent at once could reach it still at the old rate.
    if (m_line != nullptr && (init.m_bFlags & SCmpMessage::kChangeBaud) != 0) {
        m_line->Switch(init.m_dwBaudRate);
        std::this_thread::sleep_for(kRateSettle);
    }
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

void CSerialTransport::Close() {
    if (m_line != nullptr) {
        m_link.AnswerWaiting();
    } else {
        m_link.AnswerUntilQuiet();
    }
}
