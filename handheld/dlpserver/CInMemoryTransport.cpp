#include "handheld/dlpserver/CInMemoryTransport.h"

#include <utility>

#include "hotsync/dlp/CDlpProtocolError.h"

void CInMemoryTransport::Send(std::span<const std::uint8_t> message) {
    m_answer = m_server.Answer(SDlpRequest::Decode(message)).Encode();
    m_bAnswered = true;
    ++m_requests;
}

std::vector<std::uint8_t> CInMemoryTransport::Receive() {
    if (!std::exchange(m_bAnswered, false)) {
        throw CDlpProtocolError("the handheld has no answer waiting: no request was sent");
    }
    return std::move(m_answer);
}
