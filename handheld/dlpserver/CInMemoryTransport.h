#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "handheld/dlpserver/CDeviceDlpServer.h"
#include "hotsync/dlp/ITransport.h"

// The desktop's end of a DLP session with a simulated handheld in the same process: each
// request is answered by the device's DLP server as it is sent, with no thread, socket or wait
// between them. The messages are the same bytes a connection would carry.
class CInMemoryTransport : public ITransport {
public:
    explicit CInMemoryTransport(CDeviceDlpServer& server) : m_server(server) {}

    void Open() override {}
    void Send(std::span<const std::uint8_t> message) override;
    // The answer to the request sent last; CDlpProtocolError when none is waiting.
    std::vector<std::uint8_t> Receive() override;

    // Requests answered so far: the work a session cost.
    std::size_t RequestCount() const { return m_requests; }

private:
    CDeviceDlpServer& m_server;
    std::vector<std::uint8_t> m_answer;
    bool m_bAnswered = false;
    std::size_t m_requests = 0;
};
