#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

#include "hotsync/dlp/IByteStream.h"
#include "hotsync/usb/CPalmUsbRequests.h"
#include "hotsync/usb/IUsbDevice.h"

// A handheld's HotSync bytes over its two bulk endpoints, for the framings above as any other
// connection: each read is one IN transfer, each write one OUT transfer, bounded by
// writeTimeout. The first bytes can be looked at before a framing takes them.
class CUsbByteStream : public IByteStream {
public:
    CUsbByteStream(IUsbDevice& device, SHotSyncEndpoints endpoints,
                   std::chrono::milliseconds writeTimeout)
        : m_device(device), m_endpoints(endpoints), m_writeTimeout(writeTimeout) {}

    std::size_t ReadSome(std::span<std::uint8_t> into, std::chrono::milliseconds timeout) override;
    void Write(std::span<const std::uint8_t> bytes) override;

    // The first byte the handheld sends, kept for the next read; throws CDlpTimeout when none
    // comes within timeout.
    std::uint8_t FirstByte(std::chrono::milliseconds timeout);

private:
    IUsbDevice& m_device;
    SHotSyncEndpoints m_endpoints;
    std::chrono::milliseconds m_writeTimeout;
    std::vector<std::uint8_t> m_pending; // read by FirstByte, not handed out yet
};
