#include "hotsync/dlp/CSerialLineConnection.h"

#include "hotsync/dlp/CDlpProtocolError.h"

CSerialLineConnection::CSerialLineConnection(const std::string& device,
                                             std::chrono::milliseconds timeout)
    : m_line(device, timeout), m_transport(m_line, timeout, &m_line) {}

void CSerialLineConnection::Open(std::chrono::milliseconds wait) {
    // Nothing comes on a line until the handheld's HotSync starts: that wait is the long one,
    // each answer after it the short one.
    if (!m_line.WaitForInput(wait)) {
        throw CDlpTimeout("no handheld called on " + m_line.Device() + " within " +
                          std::to_string(wait.count()) + " ms");
    }
    m_transport.Open();
}
