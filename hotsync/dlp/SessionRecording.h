#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A recorded HotSync session: the desktop side's byte chunks in the order they happened, each
// either read from the handheld or written to it (JSON: [{"type": "read"|"write", "data": HEX}]).
struct SRecordedChunk {
    bool m_bFromHandheld = false;
    std::vector<std::uint8_t> m_bytes;
};

enum class EConnectionForm { NetSync, Serial };

struct SSessionRecording {
    std::vector<SRecordedChunk> m_chunks;

    // Throws std::runtime_error naming the file for a file that is not such a recording.
    static SSessionRecording Load(const std::string& path);
    // NetSync (and USB) sessions begin with a NetSync packet, serial ones with an SLP packet.
    EConnectionForm Form() const;
    // Everything one side sent, in order.
    std::vector<std::uint8_t> Stream(bool fromHandheld) const;
};
