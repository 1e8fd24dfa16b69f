#include "hotsync/usb/CPalmUsbRequests.h"

#include <algorithm>
#include <array>

#include "hotsync/usb/CUsbError.h"

namespace {

// The extended answer: port count, whether a port's IN and OUT endpoints differ, two reserved
// bytes, then 8 bytes a port: the function's creator, the port, the endpoints (IN in the high
// nibble, OUT in the low one), two reserved bytes.
constexpr std::size_t kExtHeaderSize = 4;
constexpr std::size_t kExtPortSize = 8;
// The older answer: a 16-bit little-endian port count, then 2 bytes a port: the function, the
// port (which is the endpoint number both ways).
constexpr std::size_t kHeaderSize = 2;
constexpr std::size_t kPortSize = 2;
constexpr std::uint8_t kHotSyncFunction = 0x02;
constexpr std::uint8_t kEndpointIn = 0x80;
// Room for more ports than any handheld has.
constexpr std::size_t kAnswerRoom = 64;

bool IsEndpointNumber(unsigned number) {
    return number >= 1 && number <= 15;
}

std::optional<SHotSyncEndpoints> Endpoints(unsigned in, unsigned out, bool olderRequest) {
    if (!IsEndpointNumber(in) || !IsEndpointNumber(out)) {
        return std::nullopt;
    }
    return SHotSyncEndpoints{static_cast<std::uint8_t>(kEndpointIn | in),
                             static_cast<std::uint8_t>(out), olderRequest};
}

// The creator 'sync', as a 32-bit value in either byte order.
bool IsSyncCreator(std::span<const std::uint8_t> creator) {
    static constexpr std::array<std::uint8_t, 4> kSync = {'s', 'y', 'n', 'c'};
    return std::equal(creator.begin(), creator.end(), kSync.begin()) ||
           std::equal(creator.begin(), creator.end(), kSync.rbegin());
}

} // namespace

std::optional<SHotSyncEndpoints>
CPalmUsbRequests::ParseExtConnectionInfo(std::span<const std::uint8_t> answer) {
    if (answer.size() < kExtHeaderSize) {
        return std::nullopt;
    }
    const bool different = answer[1] != 0;
    const std::size_t ports =
        std::min<std::size_t>(answer[0], (answer.size() - kExtHeaderSize) / kExtPortSize);
    for (std::size_t i = 0; i < ports; ++i) {
        const auto port = answer.subspan(kExtHeaderSize + i * kExtPortSize, kExtPortSize);
        if (!IsSyncCreator(port.first(4))) {
            continue;
        }
        const unsigned number = port[4];
        const unsigned endpoints = port[5];
        if (const auto found = different ? Endpoints(endpoints >> 4, endpoints & 0x0f, false)
                                         : Endpoints(number, number, false)) {
            return found;
        }
    }
    return std::nullopt;
}

std::optional<SHotSyncEndpoints>
CPalmUsbRequests::ParseConnectionInfo(std::span<const std::uint8_t> answer) {
    if (answer.size() < kHeaderSize) {
        return std::nullopt;
    }
    const std::size_t count = answer[0] | (answer[1] << 8);
    const std::size_t ports = std::min(count, (answer.size() - kHeaderSize) / kPortSize);
    for (std::size_t i = 0; i < ports; ++i) {
        const auto port = answer.subspan(kHeaderSize + i * kPortSize, kPortSize);
        if (port[0] != kHotSyncFunction) {
            continue;
        }
        if (const auto found = Endpoints(port[1], port[1], true)) {
            return found;
        }
    }
    return std::nullopt;
}

std::optional<std::span<const std::uint8_t>> CPalmUsbRequests::Ask(std::uint8_t request,
                                                                   std::span<std::uint8_t> buffer) {
    try {
        const std::size_t got =
            m_device.ControlIn(SUsbControlSetup{kRequestType, request, 0, 0}, buffer, kTimeout);
        return std::span<const std::uint8_t>(buffer.first(got));
    } catch (const CUsbError&) {
        return std::nullopt;
    }
}

SHotSyncEndpoints CPalmUsbRequests::HotSyncEndpoints() {
    std::array<std::uint8_t, kAnswerRoom> buffer{};
    if (const auto answer = Ask(kExtConnectionInfo, buffer)) {
        if (const auto endpoints = ParseExtConnectionInfo(*answer)) {
            return *endpoints;
        }
    }
    if (const auto answer = Ask(kConnectionInfo, buffer)) {
        if (const auto endpoints = ParseConnectionInfo(*answer)) {
            // The handhelds of the older request are asked what they hold before the first
            // transfer; the answer itself tells nothing the framing does not.
            Ask(kBytesAvailable, std::span(buffer).first(2));
            return *endpoints;
        }
    }
    throw CUsbError("the handheld names no HotSync port in its connection information");
}

void CPalmUsbRequests::NotifyClose(const SHotSyncEndpoints& endpoints) {
    if (endpoints.m_bOlderRequest) {
        std::array<std::uint8_t, 2> buffer{};
        Ask(kCloseNotification, buffer);
    }
}
