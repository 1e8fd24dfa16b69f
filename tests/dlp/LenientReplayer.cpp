/*
 * Plays the handheld of a recorded session to a live desktop, on a thread of its own, and lets the
 * desktop skip those recorded requests that a callback allows. The constructor decodes the
 * recording into pairs of request and answer and starts the thread; Play then receives requests,
 * has Match find their pair and sends the recorded answer. The thread owns the position and the
 * failure text while it runs, so a test reads the outcome through Finish, which joins first.
 */
#include "LenientReplayer.h"

#include <chrono>

#include "hotsync/dlp/CMemoryStream.h"
#include "hotsync/dlp/CNetSyncHandheldTransport.h"
#include "hotsync/dlp/CPadpLink.h"
#include "hotsync/dlp/CSerialHandheldTransport.h"
#include "hotsync/dlp/CSocketStream.h"
#include "hotsync/dlp/CmpMessage.h"
#include "hotsync/dlp/DlpCalls.h"
#include "hotsync/dlp/DlpMessage.h"

namespace {

using namespace std::chrono_literals;

// The recorded message again, from the bytes of its arguments.
std::vector<std::uint8_t> Encode(const SDecodedDlp& message) {
    std::vector<SDlpArgument> args;
    for (const SDecodedArgument& arg : message.m_args) {
        args.push_back({arg.m_bId, arg.m_raw});
    }
    if (message.m_bResponse) {
        return SDlpResponse{message.m_bCommand, message.m_wError, args}.Encode();
    }
    return SDlpRequest{message.m_bCommand, args}.Encode();
}

// The rate the recorded handheld's CMP wakeup offered: its first PADP message.
std::uint32_t RecordedWakeupBaud(const SSessionRecording& recording) {
    // The recording is in memory, so the link need not wait for bytes.
    CMemoryStream stream(recording.Stream(true));
    CPadpLink link(stream, 0ms, SPadpStyle{}, "the recording");
    return SCmpMessage::Decode(link.Receive().second).m_dwBaudRate;
}

} // namespace

CLenientReplayer::CLenientReplayer(const SSessionRecording& recording, std::uint16_t port,
                                   LeaveOut mayLeaveOut)
    : m_form(recording.Form()), m_mayLeaveOut(std::move(mayLeaveOut)) {
    std::vector<SDecodedDlp> requests;
    std::vector<SDecodedDlp> answers;
    for (const SDecodedPacket& packet : CSessionDecoder(recording).Decode().m_packets) {
        if (packet.m_dlp) {
            (packet.m_bFromHandheld ? answers : requests).push_back(*packet.m_dlp);
        }
    }
    // The n-th request is paired with the n-th answer; a request at the end that the recording
    // left unanswered is dropped.
    for (std::size_t i = 0; i < requests.size() && i < answers.size(); ++i) {
        m_exchanges.push_back({requests[i], answers[i]});
    }
    if (m_form == EConnectionForm::Serial) {
        m_dwOfferedBaud = RecordedWakeupBaud(recording);
    }
    // Started last, because Play reads the exchanges and the offered rate set above.
    m_thread = std::thread([this, port] { Play(port); });
}

CLenientReplayer::~CLenientReplayer() {
    // Covers a test that ends without calling Finish; destroying a thread that is still joinable
    // would terminate the program.
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

std::string CLenientReplayer::Finish() {
    // Joined before m_failure is read, as the thread writes it. Call this once: a second join
    // would throw.
    m_thread.join();
    return m_failure;
}

const CLenientReplayer::SExchange*
CLenientReplayer::Match(const std::vector<std::uint8_t>& request) {
    // The position moves forward only. With A, B and C recorded and A and C sent, B is noted as
    // left out if the callback allows it, and a B sent later no longer matches.
    for (; m_next < m_exchanges.size(); ++m_next) {
        const SExchange& exchange = m_exchanges[m_next];
        if (Encode(exchange.m_request) == request) {
            return &m_exchanges[m_next++];
        }
        // Without a callback nothing may be left out, and the requests must match one for one.
        if (!m_mayLeaveOut || !m_mayLeaveOut(exchange.m_request, exchange.m_answer)) {
            m_failure = "the desktop sent " + DlpCallName(request.empty() ? 0 : request[0]) +
                        " where the recording has " + exchange.m_request.m_name + " (request " +
                        std::to_string(m_next + 1) + ")";
            return nullptr;
        }
        m_leftOut.push_back(exchange.m_request.m_name);
    }
    m_failure = "the desktop sent " + DlpCallName(request.empty() ? 0 : request[0]) +
                " after the recorded requests";
    return nullptr;
}

void CLenientReplayer::Play(std::uint16_t port) {
    try {
        CSocketStream socket(CSocketStream::Connect("127.0.0.1", port, 5s));
        std::unique_ptr<ITransport> transport;
        if (m_form == EConnectionForm::Serial) {
            transport = std::make_unique<CSerialHandheldTransport>(socket, 5s, m_dwOfferedBaud);
        } else {
            transport = std::make_unique<CNetSyncHandheldTransport>(socket, 5s);
        }
        transport->Open();
        while (m_next < m_exchanges.size()) {
            const SExchange* exchange = Match(transport->Receive());
            if (exchange == nullptr) {
                return;
            }
            transport->Send(Encode(exchange->m_answer));
        }
        transport->Close();
    } catch (const std::exception& error) {
        // An exception that left the thread's function would terminate the program, so it becomes
        // the failure text, with the number of exchanges passed so far.
        m_failure = std::string("replay stopped after request ") + std::to_string(m_next) + ": " +
                    error.what();
    }
}
