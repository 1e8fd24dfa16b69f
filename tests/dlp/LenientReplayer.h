#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "hotsync/dlp/CSessionDecoder.h"

// Plays the handheld's side of a recorded session message by message, for a desktop that frames
// its messages otherwise than the recorded one did or leaves out calls it knows to be needless.
// The framing is the simulated handheld's own (in the serial form offering the rate the recorded
// wakeup offered); each request the desktop sends must be the next recorded one, byte for byte,
// and is answered with the recorded answer. A recorded request may be passed over only where
// mayLeaveOut allows it.
class CLenientReplayer {
public:
    using LeaveOut = std::function<bool(const SDecodedDlp& request, const SDecodedDlp& answer)>;

    CLenientReplayer(const SSessionRecording& recording, std::uint16_t port, LeaveOut mayLeaveOut);
    ~CLenientReplayer();

    // Waits for the thread; the first difference or failure, or empty when all matched.
    std::string Finish();
    // The recorded requests the desktop left out, by call name.
    const std::vector<std::string>& LeftOut() const { return m_leftOut; }

private:
    struct SExchange {
        SDecodedDlp m_request;
        SDecodedDlp m_answer;
    };

    void Play(std::uint16_t port);
    // The recorded exchange that answers request, passing over those that may be left out;
    // nullptr (with m_failure set) when there is none.
    const SExchange* Match(const std::vector<std::uint8_t>& request);

    std::vector<SExchange> m_exchanges;
    std::size_t m_next = 0;
    std::uint32_t m_dwOfferedBaud = 0;
    EConnectionForm m_form;
    LeaveOut m_mayLeaveOut;
    std::vector<std::string> m_leftOut;
    std::string m_failure;
    std::thread m_thread;
};
