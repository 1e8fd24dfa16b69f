/*
 * Waits on a listening socket until a connection passes the caller's filter, then wraps its
 * descriptor in a stream and opens the chosen transport over it.
 */
#include "hotsync/dlp/CHandheldConnection.h"

#include <algorithm>
#include <unistd.h>

#include "hotsync/dlp/CDlpProtocolError.h"
#include "hotsync/dlp/CNetSyncTransport.h"
#include "hotsync/dlp/CSerialTransport.h"

std::unique_ptr<ITransport> MakeTransport(EConnectionForm form, IByteStream& stream,
                                          std::chrono::milliseconds timeout) {
    if (form == EConnectionForm::Serial) {
        return std::make_unique<CSerialTransport>(stream, timeout);
    }
    return std::make_unique<CNetSyncTransport>(stream, timeout);
}

namespace {

int AcceptAdmitted(CListeningSocket& listener, std::chrono::milliseconds timeout,
                   const CHandheldConnection::Admission& admit) {
    // One deadline covers the whole wait, so refused connections don't extend it: with a 5000 ms
    // timeout and a refusal after 2000 ms, the next Accept gets about 3000 ms.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        int fd = -1;
        try {
            fd = listener.Accept(std::max(left, std::chrono::milliseconds(0)));
        } catch (const CDlpTimeout&) {
            // Rethrown to report the full timeout, since Accept was given only what remained of
            // it.
            throw CDlpTimeout("no handheld connected within " + std::to_string(timeout.count()) +
                              " ms");
        }
        // An empty admit lets every connection in.
        if (!admit || admit(fd)) {
            return fd;
        }
        ::close(fd);
    }
}

} // namespace

// m_stream must stay declared before m_transport: members initialise in declaration order, and the
// transport is built over the stream.
CHandheldConnection::CHandheldConnection(CListeningSocket& listener, EConnectionForm form,
                                         std::chrono::milliseconds acceptTimeout,
                                         std::chrono::milliseconds timeout, const Admission& admit)
    : m_stream(AcceptAdmitted(listener, acceptTimeout, admit)),
      m_transport(MakeTransport(form, m_stream, timeout)) {
    m_transport->Open();
}
