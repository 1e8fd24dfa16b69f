#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>

#include "hotsync/usb/IUsbDevice.h"

// Where a handheld's HotSync bytes travel on USB: a bulk IN and a bulk OUT endpoint (addresses).
struct SHotSyncEndpoints {
    std::uint8_t m_bIn = 0;
    std::uint8_t m_bOut = 0;
    // Learnt through the older request, whose handhelds hear the close notification at the end.
    bool m_bOlderRequest = false;

    bool operator==(const SHotSyncEndpoints&) const = default;
};

// The vendor requests of a Palm OS handheld on USB, all from the device to the host: which of
// its ports carries HotSync and on which endpoints, and the notification that the desktop is
// done. The request numbers and answer layouts are in docs/usb-handhelds.md.
class CPalmUsbRequests {
public:
    static constexpr std::uint8_t kRequestType = 0xc2; // IN, vendor, endpoint recipient
    static constexpr std::uint8_t kBytesAvailable = 0x01;
    static constexpr std::uint8_t kCloseNotification = 0x02;
    static constexpr std::uint8_t kConnectionInfo = 0x03;
    static constexpr std::uint8_t kExtConnectionInfo = 0x04;
    static constexpr std::chrono::milliseconds kTimeout{1000};

    explicit CPalmUsbRequests(IUsbDevice& device) : m_device(device) {}

    // Asks the extended connection information (Palm OS 4 on), then the older one; throws
    // CUsbError when neither names a HotSync port.
    SHotSyncEndpoints HotSyncEndpoints();
    // Tells a handheld of the older request that the desktop is done; a refusal changes
    // nothing, the session being over.
    void NotifyClose(const SHotSyncEndpoints& endpoints);

    // The HotSync port of an answer; nothing when it names none or is cut short.
    static std::optional<SHotSyncEndpoints>
    ParseExtConnectionInfo(std::span<const std::uint8_t> answer);
    static std::optional<SHotSyncEndpoints>
    ParseConnectionInfo(std::span<const std::uint8_t> answer);

private:
    // The answer's bytes, or nothing when the handheld refuses (stalls) the request.
    std::optional<std::span<const std::uint8_t>> Ask(std::uint8_t request,
                                                     std::span<std::uint8_t> buffer);

    IUsbDevice& m_device;
};
