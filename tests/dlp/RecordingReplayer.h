#pragma once

#include <cstdint>
#include <string>
#include <thread>

#include "hotsync/dlp/SessionRecording.h"

// Plays the handheld's side of a recorded session on a thread: connects to the desktop, sends
// each run of "read" chunks and expects the desktop to write exactly the bytes of the "write"
// chunks that follow, before going on.
class CRecordingReplayer {
public:
    CRecordingReplayer(const SSessionRecording& recording, std::uint16_t port);
    ~CRecordingReplayer();

    // Waits for the thread; the first difference or failure, or empty when all matched.
    std::string Finish();

private:
    void Play(std::uint16_t port);

    const SSessionRecording& m_recording;
    std::string m_failure;
    std::thread m_thread;
};
