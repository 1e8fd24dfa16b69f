#include "hotsync/dlp/CSerialTransport.h"

#include <thread>

#include "hotsync/dlp/CDlpProtocolError.h"

SCmpMessage CSerialTransport::InitFor(const SCmpMessage& wakeup) {
    SCmpMessage init;
    // Over TCP the rate changes nothing on this side; on a line the fastest the handheld offers
    // is the fastest it takes. A wakeup that offers none keeps the line as it is.
    if (wakeup.m_dwBaudRate != 0) {
        init.m_bFlags |= SCmpMessage::kChangeBaud;
        init.m_dwBaudRate = wakeup.m_dwBaudRate;
    }
    init.m_bFlags |= wakeup.m_bFlags & SCmpMessage::kLongPackets;
    return init;
}

void CSerialTransport::Open() {
    m_link.Expect(SExpectedXid::Any());
    const auto [xid, bytes] = m_link.Receive();
    const SCmpMessage wakeup = SCmpMessage::Decode(bytes);
    if (wakeup.m_bType != SCmpMessage::kWakeup) {
        throw CDlpProtocolError("the handheld's opening is not a CMP wakeup");
    }
    m_bXid = xid;
    SCmpMessage init = InitFor(wakeup);
    if (m_line != nullptr && (init.m_bFlags & SCmpMessage::kChangeBaud) != 0) {
        // The fastest rate at or below the offer that the line takes; none keeps it at 9600.
        init.m_dwBaudRate = m_line->FastestUpTo(init.m_dwBaudRate);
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
    if ((init.m_bFlags & SCmpMessage::kLongPackets) != 0) {
        // The 16-bit size form still, where it holds the size: 2 bytes shorter a fragment, and
        // read by every handheld.
        m_link.SetStyle(SPadpStyle{kFragmentSize, false, false});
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
