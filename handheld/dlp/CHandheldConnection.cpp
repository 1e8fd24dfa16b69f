#include "handheld/dlp/CHandheldConnection.h"

#include "handheld/dlp/CNetSyncTransport.h"
#include "handheld/dlp/CSerialTransport.h"

std::unique_ptr<ITransport> MakeTransport(EConnectionForm form, IByteStream& stream,
                                          std::chrono::milliseconds timeout) {
    if (form == EConnectionForm::Serial) {
        return std::make_unique<CSerialTransport>(stream, timeout);
    }
    return std::make_unique<CNetSyncTransport>(stream, timeout);
}

CHandheldConnection::CHandheldConnection(CListeningSocket& listener, EConnectionForm form,
                                         std::chrono::milliseconds acceptTimeout,
                                         std::chrono::milliseconds timeout)
    : m_stream(listener.Accept(acceptTimeout)),
      m_transport(MakeTransport(form, m_stream, timeout)) {
    m_transport->Open();
}
