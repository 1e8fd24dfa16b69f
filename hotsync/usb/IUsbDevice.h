#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>

// The setup of a control transfer (USB 2.0, 9.3): type and recipient, request, value, index.
struct SUsbControlSetup {
    std::uint8_t m_bRequestType = 0;
    std::uint8_t m_bRequest = 0;
    std::uint16_t m_wValue = 0;
    std::uint16_t m_wIndex = 0;
};

// An opened USB device with its interface claimed: what HotSync needs of it, control transfers
// from the device and its bulk endpoints. The libusb backend and the tests' fake devices stand
// behind it. Endpoints are addresses (0x80 set for IN). Every call throws CUsbError when the
// device refuses the transfer or has left the bus.
class IUsbDevice {
public:
    virtual ~IUsbDevice() = default;

    // A control transfer from the device: up to into.size() bytes of its answer.
    virtual std::size_t ControlIn(const SUsbControlSetup& setup, std::span<std::uint8_t> into,
                                  std::chrono::milliseconds timeout) = 0;
    // Up to into.size() bytes from a bulk IN endpoint (one transfer, which a short packet ends);
    // 0 when none came within timeout.
    virtual std::size_t BulkIn(std::uint8_t endpoint, std::span<std::uint8_t> into,
                               std::chrono::milliseconds timeout) = 0;
    // All of bytes to a bulk OUT endpoint; throws CDlpTimeout when the device does not take
    // them within timeout.
    virtual void BulkOut(std::uint8_t endpoint, std::span<const std::uint8_t> bytes,
                         std::chrono::milliseconds timeout) = 0;
};
