#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "hotsync/dlp/IByteStream.h"

// Reads whole fields from a byte stream with a bounded wait, keeping what came beyond them for
// the next read. The framings read their packets through it.
class CStreamReader {
public:
    // peer names the other side in a timeout's message.
    CStreamReader(IByteStream& stream, std::chrono::milliseconds timeout,
                  std::string peer = "the handheld")
        : m_stream(stream), m_timeout(timeout), m_strPeer(std::move(peer)) {}

    // Exactly count bytes; throws CDlpTimeout when they do not all come within the timeout.
    std::vector<std::uint8_t> ReadExact(std::size_t count);
    // Whether a byte is waiting now (buffered, or readable without waiting); false once the
    // peer has closed the connection.
    bool InputWaiting();
    std::chrono::milliseconds Timeout() const { return m_timeout; }
    // Whether count bytes are waiting now, taking in what is readable without waiting.
    bool HasBuffered(std::size_t count);
    // The next count bytes without taking them; only after HasBuffered(count).
    std::span<const std::uint8_t> Peek(std::size_t count) const;
    // Bytes handed out so far.
    std::size_t Consumed() const { return m_consumed; }

private:
    bool Fill(std::chrono::milliseconds timeout);

    IByteStream& m_stream;
    std::chrono::milliseconds m_timeout;
    std::string m_strPeer;
    std::vector<std::uint8_t> m_buffer;
    std::size_t m_pos = 0;
    std::size_t m_consumed = 0;
};
