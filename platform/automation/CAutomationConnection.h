#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "platform/ipc/CLocalSocket.h"

// The client end of one connection to an automation server, shared by every object reference
// obtained through it. Requests are sent one at a time. After any failure (the server ended,
// did not answer within the call bound, or sent a bad frame) the connection is broken for good,
// because a late answer could otherwise be taken for the next one.
class CAutomationConnection {
public:
    CAutomationConnection(CLocalSocket socket, std::chrono::milliseconds callBound);

    // Sends a request and waits for its answer. Throws CIpcError; the text says what failed.
    std::vector<std::uint8_t> Call(const std::vector<std::uint8_t>& request);
    // Sends a request that has no answer, without waiting; failures are ignored.
    void Post(const std::vector<std::uint8_t>& request);

private:
    std::mutex m_mutex;
    CLocalSocket m_socket;
    std::chrono::milliseconds m_callBound;
    std::string m_strBroken; // why the connection is broken; empty while it works
};
