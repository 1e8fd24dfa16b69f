#pragma once

#include <chrono>
#include <cstdint>

#include "hotsync/dlp/CStreamReader.h"
#include "hotsync/dlp/ITransport.h"

// The handheld's side of network HotSync, for a simulated handheld calling a desktop: it opens
// with its own packet, answers the desktop's two opening packets, then receives each DLP
// request and sends the response on the request's transaction id.
class CNetSyncHandheldTransport : public ITransport {
public:
    CNetSyncHandheldTransport(IByteStream& stream, std::chrono::milliseconds timeout)
        : m_stream(stream), m_reader(stream, timeout, "the desktop") {}

    void Open() override;
    // Sends a response to the request received last.
    void Send(std::span<const std::uint8_t> message) override;
    // The desktop's next request.
    std::vector<std::uint8_t> Receive() override;

private:
    void SendPacket(std::uint8_t xid, const std::vector<std::uint8_t>& payload);
    std::uint8_t ReceiveOpeningStep(std::uint8_t expectedFirstByte);

    IByteStream& m_stream;
    CStreamReader m_reader;
    std::uint8_t m_bXid = 0;
};
