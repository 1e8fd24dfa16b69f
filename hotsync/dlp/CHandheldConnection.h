#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

#include "hotsync/dlp/CSocketStream.h"
#include "hotsync/dlp/ITransport.h"
#include "hotsync/dlp/SessionRecording.h"

// The transport of a connection form over a byte stream (not yet opened).
std::unique_ptr<ITransport> MakeTransport(EConnectionForm form, IByteStream& stream,
                                          std::chrono::milliseconds timeout);

// One handheld connected to the desktop: the next connection on the listening socket, with the
// transport of its connection form opened (the NetSync or CMP opening exchange done).
class CHandheldConnection {
public:
    // The port handhelds call for network HotSync.
    static constexpr std::uint16_t kNetSyncPort = 14238;

    // Whether a connection just accepted may go on; a refused one is closed and the wait goes
    // on.
    using Admission = std::function<bool(int fd)>;

    // Throws CDlpTimeout when no handheld (that admit lets in) connects within acceptTimeout,
    // CDlpProtocolError when the opening fails.
    CHandheldConnection(CListeningSocket& listener, EConnectionForm form,
                        std::chrono::milliseconds acceptTimeout, std::chrono::milliseconds timeout,
                        const Admission& admit = {});

    ITransport& Transport() { return *m_transport; }

private:
    CSocketStream m_stream;
    std::unique_ptr<ITransport> m_transport;
};
