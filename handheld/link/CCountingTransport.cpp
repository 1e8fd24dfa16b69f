#include "handheld/link/CCountingTransport.h"

void CCountingTransport::Send(std::span<const std::uint8_t> message) {
    m_inner.Send(message);
    ++m_sent;
    m_sentBytes += message.size();
}

std::vector<std::uint8_t> CCountingTransport::Receive() {
    std::vector<std::uint8_t> message = m_inner.Receive();
    ++m_received;
    m_receivedBytes += message.size();
    return message;
}
