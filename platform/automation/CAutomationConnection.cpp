/*
 * Exchanges frames with the server under one mutex, so an answer is matched to its request purely
 * by order. The first failure closes the socket and stores its text in m_strBroken; from then on
 * Call throws that text and Post does nothing.
 */
#include "platform/automation/CAutomationConnection.h"

#include "platform/ipc/CIpcError.h"

namespace {

// Limits how long Post can hold up its caller, which may be the destructor of a CAutomationObject.
constexpr std::chrono::milliseconds kPostBound{1000};

std::string Explain(const CIpcError& error) {
    switch (error.GetKind()) {
    case CIpcError::Kind::TimedOut:
        return "the automation server did not answer in time";
    case CIpcError::Kind::Gone:
        return "the automation server ended during the call";
    default:
        return std::string("the automation server sent a bad answer: ") + error.what();
    }
}

} // namespace

CAutomationConnection::CAutomationConnection(CLocalSocket socket,
                                             std::chrono::milliseconds callBound)
    : m_socket(std::move(socket)), m_callBound(callBound) {}

std::vector<std::uint8_t> CAutomationConnection::Call(const std::vector<std::uint8_t>& request) {
    std::lock_guard lock(m_mutex);
    if (!m_strBroken.empty()) {
        // The kind is Gone whatever broke the connection: after a timeout, the next call throws
        // Gone with the timeout text.
        throw CIpcError(CIpcError::Kind::Gone, m_strBroken);
    }
    try {
        m_socket.SendFrame(request, m_callBound);
        return m_socket.ReceiveFrame(m_callBound);
    } catch (const CIpcError& error) {
        m_strBroken = Explain(error);
        m_socket.Close();
        throw CIpcError(error.GetKind(), m_strBroken);
    }
}

void CAutomationConnection::Post(const std::vector<std::uint8_t>& request) {
    std::lock_guard lock(m_mutex);
    if (!m_strBroken.empty()) {
        return;
    }
    try {
        m_socket.SendFrame(request, kPostBound);
    } catch (const CIpcError& error) {
        m_strBroken = Explain(error);
        m_socket.Close();
    }
}
