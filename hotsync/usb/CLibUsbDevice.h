#pragma once

#include <string>

#include "hotsync/usb/IUsbDevice.h"

struct libusb_device_handle;

// A USB device opened through libusb, its first interface claimed (a kernel driver that holds
// it, such as the visor serial driver, is set aside while the device is open). Closed with the
// object.
class CLibUsbDevice : public IUsbDevice {
public:
    // Takes the handle; throws CUsbError when the interface cannot be claimed.
    explicit CLibUsbDevice(libusb_device_handle* handle);
    ~CLibUsbDevice() override;
    CLibUsbDevice(const CLibUsbDevice&) = delete;
    CLibUsbDevice& operator=(const CLibUsbDevice&) = delete;

    std::size_t ControlIn(const SUsbControlSetup& setup, std::span<std::uint8_t> into,
                          std::chrono::milliseconds timeout) override;
    std::size_t BulkIn(std::uint8_t endpoint, std::span<std::uint8_t> into,
                       std::chrono::milliseconds timeout) override;
    void BulkOut(std::uint8_t endpoint, std::span<const std::uint8_t> bytes,
                 std::chrono::milliseconds timeout) override;

private:
    libusb_device_handle* m_handle;
};

// CUsbError for a libusb result: what was done and libusb's words for why it failed.
[[noreturn]] void ThrowLibUsbError(const std::string& what, int result);
