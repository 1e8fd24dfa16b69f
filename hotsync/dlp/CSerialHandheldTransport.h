#pragma once

#include <chrono>
#include <cstdint>

#include "hotsync/dlp/CPadpLink.h"
#include "hotsync/dlp/ISerialLineRate.h"
#include "hotsync/dlp/ITransport.h"

// The handheld's side of the serial HotSync stack over TCP or a serial line, for a simulated
// handheld calling a desktop: a loopback check and the CMP wakeup offering its fastest rate,
// the desktop's init taken (on a line, the line switched to the rate it names once the
// acknowledgement has gone out), then each request received and its response sent on the
// request's transaction id. Like the recorded handhelds it writes long PADP sizes once the init
// allows them.
class CSerialHandheldTransport : public ITransport {
public:
    // The handheld's fragments carry at most this much of a message.
    static constexpr std::size_t kFragmentSize = 1024;
    // The fastest rate the wakeup offers unless told otherwise, as most handhelds; the
    // desktop's init may name a slower one.
    static constexpr std::uint32_t kMaxBaudRate = 115200;

    // line: the rate of the serial line under stream, or none over TCP.
    CSerialHandheldTransport(IByteStream& stream, std::chrono::milliseconds timeout,
                             std::uint32_t offeredBaud = kMaxBaudRate,
                             ISerialLineRate* line = nullptr);

    // Throws CDlpProtocolError when the desktop answers the wakeup with an abort, or names a
    // rate beyond the one offered (or one the line cannot be set to).
    void Open() override;
    // Sends the response to the request received last.
    void Send(std::span<const std::uint8_t> message) override;
    // The desktop's next request; repeats of the one answered last are only acknowledged.
    std::vector<std::uint8_t> Receive() override;
    // Acknowledges what has already come in; the desktop hangs up after the end of the sync.
    void Close() override { m_link.AnswerWaiting(); }

    // The rate the desktop's init named (the offered one until then).
    std::uint32_t BaudRate() const { return m_dwBaudRate; }

private:
    void SendLoopbackCheck();

    IByteStream& m_stream;
    CPadpLink m_link;
    ISerialLineRate* m_line;
    std::uint8_t m_bXid = 0;
    std::uint32_t m_dwOfferedBaud;
    std::uint32_t m_dwBaudRate;
};
