#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "hotsync/dlp/DlpMessageDecoder.h"
#include "hotsync/dlp/SessionRecording.h"

// One packet of a recorded session: which side sent it, its framing in words, and the DLP
// message it completed, if any.
struct SDecodedPacket {
    bool m_bFromHandheld = false;
    std::size_t m_chunk = 0; // the recording's chunk in which the packet ended
    std::string m_framing;
    std::optional<SDecodedDlp> m_dlp;
};

struct SDecodedSession {
    EConnectionForm m_form = EConnectionForm::NetSync;
    std::vector<SDecodedPacket> m_packets;
    // Bytes left over or unknown, framing that broke: empty when all decoded.
    std::vector<std::string> m_problems;
};

// Takes a recorded session apart: the framing of each side's byte stream (NetSync packets, or
// SLP packets with PADP fragments put together into messages), the opening exchange, and each
// DLP request and response with its arguments by name.
class CSessionDecoder {
public:
    explicit CSessionDecoder(const SSessionRecording& recording) : m_recording(recording) {}

    SDecodedSession Decode() const;

private:
    void DecodeSide(bool fromHandheld, SDecodedSession& session) const;
    // Each request is answered before the next, by a response to the same call: a message
    // lost (or one taken for a repeat) is a problem.
    static void PairCalls(SDecodedSession& session);
    std::size_t ChunkAt(bool fromHandheld, std::size_t offset) const;

    const SSessionRecording& m_recording;
};
