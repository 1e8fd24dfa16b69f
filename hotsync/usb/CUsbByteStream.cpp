#include "hotsync/usb/CUsbByteStream.h"

#include <algorithm>
#include <string>

#include "hotsync/dlp/CDlpProtocolError.h"

namespace {

// Room for the largest transfer a read takes at once: a multiple of every bulk packet size, so
// the handheld's transfer is never cut short.
constexpr std::size_t kTransferRoom = 65536;

} // namespace

std::size_t CUsbByteStream::ReadSome(std::span<std::uint8_t> into,
                                     std::chrono::milliseconds timeout) {
    if (!m_pending.empty()) {
        const std::size_t count = std::min(into.size(), m_pending.size());
        std::copy_n(m_pending.begin(), count, into.begin());
        m_pending.erase(m_pending.begin(), m_pending.begin() + static_cast<long>(count));
        return count;
    }
    return m_device.BulkIn(m_endpoints.m_bIn, into, timeout);
}

void CUsbByteStream::Write(std::span<const std::uint8_t> bytes) {
    m_device.BulkOut(m_endpoints.m_bOut, bytes, m_writeTimeout);
}

std::uint8_t CUsbByteStream::FirstByte(std::chrono::milliseconds timeout) {
    if (m_pending.empty()) {
        m_pending.resize(kTransferRoom);
        m_pending.resize(m_device.BulkIn(m_endpoints.m_bIn, m_pending, timeout));
    }
    if (m_pending.empty()) {
        throw CDlpTimeout("the handheld sent nothing within " + std::to_string(timeout.count()) +
                          " ms");
    }
    return m_pending.front();
}
