#include "RecordingReplayer.h"

#include <chrono>

#include "hotsync/dlp/CDlpProtocolError.h"
#include "hotsync/dlp/CSocketStream.h"
#include "hotsync/dlp/CStreamReader.h"

CRecordingReplayer::CRecordingReplayer(const SSessionRecording& recording, std::uint16_t port)
    : m_recording(recording), m_thread([this, port] { Play(port); }) {}

CRecordingReplayer::~CRecordingReplayer() {
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

std::string CRecordingReplayer::Finish() {
    m_thread.join();
    return m_failure;
}

void CRecordingReplayer::Play(std::uint16_t port) {
    try {
        CSocketStream socket(CSocketStream::Connect("127.0.0.1", port, std::chrono::seconds(5)));
        CStreamReader reader(socket, std::chrono::seconds(5));
        const auto& chunks = m_recording.m_chunks;
        std::size_t expectedOffset = 0;
        for (std::size_t i = 0; i < chunks.size();) {
            std::vector<std::uint8_t> run;
            const bool fromHandheld = chunks[i].m_bFromHandheld;
            for (; i < chunks.size() && chunks[i].m_bFromHandheld == fromHandheld; ++i) {
                run.insert(run.end(), chunks[i].m_bytes.begin(), chunks[i].m_bytes.end());
            }
            if (fromHandheld) {
                socket.Write(run);
                continue;
            }
            std::vector<std::uint8_t> written;
            try {
                written = reader.ReadExact(run.size());
            } catch (const CDlpTimeout&) {
                m_failure = "the desktop wrote nothing more after byte " +
                            std::to_string(expectedOffset) + " (before chunk " + std::to_string(i) +
                            ")";
                return;
            }
            for (std::size_t b = 0; b < run.size(); ++b) {
                if (written[b] != run[b]) {
                    m_failure = "the desktop's byte " + std::to_string(expectedOffset + b) +
                                " differs (chunk before " + std::to_string(i) + ")";
                    return;
                }
            }
            expectedOffset += run.size();
        }
    } catch (const std::exception& error) {
        m_failure = std::string("replay stopped: ") + error.what();
    }
}
