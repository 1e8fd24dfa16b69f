/*
 * Carries control and bulk transfers to one opened USB device and turns libusb's result codes into
 * exceptions. The constructor takes the handle and claims the interface, which the destructor
 * releases before it closes the handle. The two bulk directions treat a timeout differently:
 * BulkIn returns what has come so far, perhaps nothing, while BulkOut throws CDlpTimeout.
 */
#include "hotsync/usb/CLibUsbDevice.h"

#include <algorithm>
#include <libusb.h>
#include <limits>
#include <string>

#include "hotsync/usb/CUsbError.h"

namespace {

constexpr int kInterface = 0;

// libusb takes a timeout of 0 for none at all: a read that must not wait waits 1 ms.
unsigned int LibUsbTimeout(std::chrono::milliseconds timeout) {
    // Negative values become 1 as well, and values above the largest int are cut to it.
    return static_cast<unsigned int>(std::clamp<std::chrono::milliseconds::rep>(
        timeout.count(), 1, std::numeric_limits<int>::max()));
}

// A larger size is cut, so one transfer may cover less than the caller's buffer.
int Length(std::size_t size) {
    return static_cast<int>(std::min<std::size_t>(size, std::numeric_limits<int>::max()));
}

} // namespace

void ThrowLibUsbError(const std::string& what, int result) {
    if (result == LIBUSB_ERROR_NO_DEVICE) {
        throw CUsbError(what + ": the handheld has left the USB bus");
    }
    throw CUsbError(what + ": " + libusb_strerror(result));
}

CLibUsbDevice::CLibUsbDevice(libusb_device_handle* handle) : m_handle(handle) {
    // Not every system can detach a kernel driver; claiming then says whether one holds it.
    libusb_set_auto_detach_kernel_driver(m_handle, 1);
    if (const int result = libusb_claim_interface(m_handle, kInterface); result != 0) {
        // No destructor runs when a constructor throws, so the handle has to be closed here.
        libusb_close(m_handle);
        ThrowLibUsbError("claiming the handheld's USB interface", result);
    }
}

CLibUsbDevice::~CLibUsbDevice() {
    // Releasing also gives the interface back to a kernel driver that was detached on claiming.
    libusb_release_interface(m_handle, kInterface);
    libusb_close(m_handle);
}

std::size_t CLibUsbDevice::ControlIn(const SUsbControlSetup& setup, std::span<std::uint8_t> into,
                                     std::chrono::milliseconds timeout) {
    // A control transfer's length field has 16 bits: of a 70000-byte buffer, 65535 bytes are
    // offered.
    const auto length = static_cast<std::uint16_t>(
        std::min<std::size_t>(into.size(), std::numeric_limits<std::uint16_t>::max()));
    const int result =
        libusb_control_transfer(m_handle, setup.m_bRequestType, setup.m_bRequest, setup.m_wValue,
                                setup.m_wIndex, into.data(), length, LibUsbTimeout(timeout));
    // Zero or more is the number of bytes received, which may be less than asked for.
    if (result < 0) {
        ThrowLibUsbError("vendor request " + std::to_string(setup.m_bRequest), result);
    }
    return static_cast<std::size_t>(result);
}

std::size_t CLibUsbDevice::BulkIn(std::uint8_t endpoint, std::span<std::uint8_t> into,
                                  std::chrono::milliseconds timeout) {
    int transferred = 0;
    const int result = libusb_bulk_transfer(m_handle, endpoint, into.data(), Length(into.size()),
                                            &transferred, LibUsbTimeout(timeout));
    // A transfer that timed out may still have brought part of what was asked.
    if (result != 0 && result != LIBUSB_ERROR_TIMEOUT) {
        ThrowLibUsbError("reading from the handheld", result);
    }
    return static_cast<std::size_t>(transferred);
}

void CLibUsbDevice::BulkOut(std::uint8_t endpoint, std::span<const std::uint8_t> bytes,
                            std::chrono::milliseconds timeout) {
    int transferred = 0;
    // libusb does not write to an OUT transfer's buffer.
    const int result =
        libusb_bulk_transfer(m_handle, endpoint, const_cast<std::uint8_t*>(bytes.data()),
                             Length(bytes.size()), &transferred, LibUsbTimeout(timeout));
    // Tested first, so a transfer that timed out after part of the data is also a timeout, not a
    // short write.
    if (result == LIBUSB_ERROR_TIMEOUT) {
        throw CDlpTimeout("the handheld took no data within " + std::to_string(timeout.count()) +
                          " ms");
    }
    if (result != 0) {
        ThrowLibUsbError("writing to the handheld", result);
    }
    // A short write can succeed for libusb; the bytes left over are not sent again here.
    if (static_cast<std::size_t>(transferred) != bytes.size()) {
        throw CUsbError("the handheld took " + std::to_string(transferred) + " of " +
                        std::to_string(bytes.size()) + " bytes");
    }
}
