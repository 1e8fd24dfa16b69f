/*
 * Serves reads from a fixed input buffer and appends writes to a separate one, so written bytes
 * are never read back.
 */
#include "hotsync/dlp/CMemoryStream.h"

#include <algorithm>

#include "hotsync/dlp/CDlpProtocolError.h"

std::size_t CMemoryStream::ReadSome(std::span<std::uint8_t> into, std::chrono::milliseconds) {
    if (AtEnd()) {
        throw CDlpProtocolError("the connection ended");
    }
    // With 3 bytes left, a 10-byte request returns 3; the next read throws.
    const std::size_t count = std::min(into.size(), m_input.size() - m_pos);
    std::copy_n(m_input.begin() + static_cast<long>(m_pos), count, into.begin());
    m_pos += count;
    return count;
}

void CMemoryStream::Write(std::span<const std::uint8_t> bytes) {
    m_written.insert(m_written.end(), bytes.begin(), bytes.end());
}
