#pragma once

#include "hotsync/dlp/IByteStream.h"
#include "hotsync/dlp/SessionRecording.h"

// The desktop's side of a connection with every byte it reads and writes kept as a recording.
class CRecordingStream : public IByteStream {
public:
    explicit CRecordingStream(IByteStream& inner) : m_inner(inner) {}

    std::size_t ReadSome(std::span<std::uint8_t> into, std::chrono::milliseconds timeout) override;
    void Write(std::span<const std::uint8_t> bytes) override;

    SSessionRecording m_recording;

private:
    IByteStream& m_inner;
};
