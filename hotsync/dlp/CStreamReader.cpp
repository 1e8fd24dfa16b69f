#include "hotsync/dlp/CStreamReader.h"

#include <algorithm>
#include <array>

#include "hotsync/dlp/CDlpProtocolError.h"

bool CStreamReader::Fill(std::chrono::milliseconds timeout) {
    if (m_pos == m_buffer.size()) {
        m_buffer.clear();
        m_pos = 0;
    }
    // Not zeroed: the read fills what is used.
    std::array<std::uint8_t, 65536> chunk;
    const std::size_t got = m_stream.ReadSome(chunk, timeout);
    m_buffer.insert(m_buffer.end(), chunk.begin(), chunk.begin() + static_cast<long>(got));
    return got > 0;
}

std::vector<std::uint8_t> CStreamReader::ReadExact(std::size_t count) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + m_timeout;
    // The first wait is the whole timeout, the same for every read, so the stream need not
    // change its limit each time; only a packet in pieces waits for what is left.
    std::chrono::milliseconds left = m_timeout;
    while (m_buffer.size() - m_pos < count) {
        if (!Fill(left)) {
            throw CDlpTimeout(m_strPeer + " did not answer within " +
                              std::to_string(m_timeout.count()) + " ms");
        }
        left = std::max(
            std::chrono::milliseconds(0),
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()));
    }
    std::vector<std::uint8_t> bytes(m_buffer.begin() + static_cast<long>(m_pos),
                                    m_buffer.begin() + static_cast<long>(m_pos + count));
    m_pos += count;
    m_consumed += count;
    return bytes;
}

bool CStreamReader::InputWaiting() {
    if (m_pos < m_buffer.size()) {
        return true;
    }
    try {
        return Fill(std::chrono::milliseconds(0));
    } catch (const CDlpProtocolError&) {
        return false; // a closed connection has nothing more; the next read says so
    }
}

bool CStreamReader::HasBuffered(std::size_t count) {
    while (m_buffer.size() - m_pos < count) {
        try {
            if (!Fill(std::chrono::milliseconds(0))) {
                return false;
            }
        } catch (const CDlpProtocolError&) {
            return false;
        }
    }
    return true;
}

std::span<const std::uint8_t> CStreamReader::Peek(std::size_t count) const {
    return std::span<const std::uint8_t>(m_buffer).subspan(m_pos, count);
}
