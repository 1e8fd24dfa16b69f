#pragma once

#include <chrono>
#include <cstdint>

#include "hotsync/dlp/CPadpLink.h"
#include "hotsync/dlp/CmpMessage.h"
#include "hotsync/dlp/ISerialLineRate.h"
#include "hotsync/dlp/ITransport.h"

// The desktop's side of the serial HotSync stack, over TCP or a serial line: the handheld's CMP
// wakeup answered by the desktop's init, then each request on a new transaction id and its
// answer on the same id, as PADP messages over SLP. On a serial line the init names the
// fastest rate the handheld offers and the line takes, and the line is switched to it once
// the handheld has acknowledged the init.
class CSerialTransport : public ITransport {
public:
    // The desktop's fragments carry at most this much of a message: 1 KB, as handhelds write
    // theirs, to a handheld that offers long PADP sizes (as every recorded one does), half that
    // to an older one.
    static constexpr std::size_t kFragmentSize = 1024;
    static constexpr std::size_t kOlderFragmentSize = 512;
    // On a line, the time the handheld is given to switch its rate after the desktop's switch.
    static constexpr std::chrono::milliseconds kRateSettle{50};

    // line: the rate of the serial line under stream, or none over TCP.
    CSerialTransport(IByteStream& stream, std::chrono::milliseconds timeout,
                     ISerialLineRate* line = nullptr)
        : m_link(stream, timeout, SPadpStyle{kOlderFragmentSize, false, false}, "the handheld"),
          m_line(line) {}

    // The CMP wakeup's offer answered: the rate the handheld offers as its fastest, and long
    // sizes when it offers them.
    static SCmpMessage InitFor(const SCmpMessage& wakeup);

    void Open() override;
    void Send(std::span<const std::uint8_t> message) override;
    std::vector<std::uint8_t> Receive() override;
    // The handheld repeats its last answer until it sees the acknowledgement: answers until it
    // hangs up or falls quiet. A handheld on a serial line never hangs up, and repeats only
    // after a wait of its own, so there only what has come in already is answered.
    void Close() override;

private:
    CPadpLink m_link;
    ISerialLineRate* m_line;
    std::uint8_t m_bXid = 0;
};
