#pragma once

#include <chrono>
#include <cstdint>

#include "hotsync/dlp/CStreamReader.h"
#include "hotsync/dlp/ITransport.h"

// The desktop's side of network HotSync (and of the USB form, which frames the same way):
// after the handheld's opening packet, two fixed packets of the desktop each answered by the
// handheld, then one packet per DLP message with a transaction id counting up from 1.
class CNetSyncTransport : public ITransport {
public:
    CNetSyncTransport(IByteStream& stream, std::chrono::milliseconds timeout)
        : m_stream(stream), m_reader(stream, timeout) {}

    void Open() override;
    void Send(std::span<const std::uint8_t> message) override;
    std::vector<std::uint8_t> Receive() override;

    // The opening packets' payloads: the handheld's first and the desktop's two answers.
    static constexpr std::uint8_t kHandheldHello = 0x90;
    static const std::vector<std::uint8_t>& DesktopHello();
    static const std::vector<std::uint8_t>& DesktopSecond();

private:
    void SendPacket(std::uint8_t xid, std::span<const std::uint8_t> payload);
    std::vector<std::uint8_t> ReceiveOpeningStep(std::uint8_t expectedFirstByte);

    IByteStream& m_stream;
    CStreamReader m_reader;
    std::uint8_t m_bXid = 0;
};
