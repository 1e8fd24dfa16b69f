/*
 * Passes reads and writes through to the inner stream and appends each as a chunk, in the order
 * they happen.
 */
#include "tests/dlp/RecordingStream.h"

std::size_t CRecordingStream::ReadSome(std::span<std::uint8_t> into,
                                       std::chrono::milliseconds timeout) {
    const std::size_t got = m_inner.ReadSome(into, timeout);
    // A read that got nothing adds no chunk.
    if (got > 0) {
        m_recording.m_chunks.push_back({true, {into.begin(), into.begin() + got}});
    }
    return got;
}

void CRecordingStream::Write(std::span<const std::uint8_t> bytes) {
    // Noted before sending, so a write that throws is still in the recording.
    m_recording.m_chunks.push_back({false, {bytes.begin(), bytes.end()}});
    m_inner.Write(bytes);
}
