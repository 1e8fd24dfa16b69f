#pragma once

#include <cstdint>

#include "hotsync/dlp/ITransport.h"

// A transport that passes everything on to another and counts the DLP messages and their
// bytes each way: what a HotSync said, apart from the framing that carried it.
class CCountingTransport : public ITransport {
public:
    explicit CCountingTransport(ITransport& inner) : m_inner(inner) {}

    void Open() override { m_inner.Open(); }
    void Send(std::span<const std::uint8_t> message) override;
    std::vector<std::uint8_t> Receive() override;
    void Close() override { m_inner.Close(); }

    std::uint64_t MessagesReceived() const { return m_received; }
    std::uint64_t MessagesSent() const { return m_sent; }
    std::uint64_t MessageBytes() const { return m_receivedBytes + m_sentBytes; }

private:
    ITransport& m_inner;
    std::uint64_t m_received = 0;
    std::uint64_t m_sent = 0;
    std::uint64_t m_receivedBytes = 0;
    std::uint64_t m_sentBytes = 0;
};
