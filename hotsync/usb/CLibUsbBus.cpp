/*
 * Lists and opens USB devices and waits for new ones through one libusb context, which lives as
 * long as the bus object. Devices gives ids, and Open looks for the id in a fresh listing, so a
 * device may be gone by then. The hot-plug callback and WaitForHotPlugEvent meet in m_bArrived:
 * the callback sets it while libusb handles events, and the wait ends on it and clears it.
 */
#include "hotsync/usb/CLibUsbBus.h"

#include <libusb.h>
#include <optional>
#include <span>
#include <sys/time.h>
#include <thread>

#include "hotsync/usb/CLibUsbDevice.h"
#include "hotsync/usb/CUsbError.h"

namespace {

int NoteArrival(libusb_context*, libusb_device*, libusb_hotplug_event, void* arrived) {
    static_cast<std::atomic<bool>*>(arrived)->store(true);
    return 0; // stay registered
}

// The device list, freed with the object.
class CDeviceList {
public:
    explicit CDeviceList(libusb_context* context) {
        const ssize_t count = libusb_get_device_list(context, &m_list);
        if (count < 0) {
            ThrowLibUsbError("listing the USB devices", static_cast<int>(count));
        }
        m_devices = std::span(m_list, static_cast<std::size_t>(count));
    }
    // The 1 also drops the list's reference to each device.
    ~CDeviceList() { libusb_free_device_list(m_list, 1); }
    CDeviceList(const CDeviceList&) = delete;
    CDeviceList& operator=(const CDeviceList&) = delete;

    std::span<libusb_device*> Devices() const { return m_devices; }

private:
    libusb_device** m_list = nullptr;
    std::span<libusb_device*> m_devices;
};

// Bus number and address tell two devices of the same vendor and product apart.
std::optional<SUsbDeviceId> IdOf(libusb_device* device) {
    libusb_device_descriptor descriptor{};
    if (libusb_get_device_descriptor(device, &descriptor) != 0) {
        return std::nullopt;
    }
    return SUsbDeviceId{descriptor.idVendor, descriptor.idProduct, libusb_get_bus_number(device),
                        libusb_get_device_address(device)};
}

} // namespace

CLibUsbBus::CLibUsbBus() {
    if (const int result = libusb_init(&m_context); result != 0) {
        ThrowLibUsbError("starting libusb", result);
    }
    if (libusb_has_capability(LIBUSB_CAP_HAS_HOTPLUG) != 0) {
        // When registering fails, m_bHotPlug stays false and waiting falls back to polling.
        m_bHotPlug =
            libusb_hotplug_register_callback(
                m_context, LIBUSB_HOTPLUG_EVENT_DEVICE_ARRIVED, LIBUSB_HOTPLUG_NO_FLAGS,
                LIBUSB_HOTPLUG_MATCH_ANY, LIBUSB_HOTPLUG_MATCH_ANY, LIBUSB_HOTPLUG_MATCH_ANY,
                NoteArrival, &m_bArrived, &m_hotPlugHandle) == LIBUSB_SUCCESS;
    }
}

CLibUsbBus::~CLibUsbBus() {
    // The callback has to go before the context it is registered with.
    if (m_bHotPlug) {
        libusb_hotplug_deregister_callback(m_context, m_hotPlugHandle);
    }
    libusb_exit(m_context);
}

std::vector<SUsbDeviceId> CLibUsbBus::Devices() {
    std::vector<SUsbDeviceId> ids;
    for (libusb_device* device : CDeviceList(m_context).Devices()) {
        if (const auto id = IdOf(device)) {
            ids.push_back(*id);
        }
    }
    return ids;
}

std::unique_ptr<IUsbDevice> CLibUsbBus::Open(const SUsbDeviceId& id) {
    for (libusb_device* device : CDeviceList(m_context).Devices()) {
        const auto listed = IdOf(device);
        // A device without a readable descriptor has no id here and so never matches.
        if (listed != id) {
            continue;
        }
        libusb_device_handle* handle = nullptr;
        const int result = libusb_open(device, &handle);
        if (result == LIBUSB_ERROR_ACCESS) {
            throw CUsbError("access denied: the udev rule 60-orvane-palm-handhelds.rules lets "
                            "the user at the machine open it (see docs/usb-handhelds.md)");
        }
        if (result != 0) {
            ThrowLibUsbError("opening it", result);
        }
        // The device object takes the handle over and closes it even when its constructor throws.
        return std::make_unique<CLibUsbDevice>(handle);
    }
    throw CUsbError("it has left the USB bus");
}

void CLibUsbBus::WaitForArrival(std::chrono::milliseconds timeout) {
    if (m_bHotPlug) {
        WaitForHotPlugEvent(timeout);
    } else {
        // Returns after at most 250 ms without knowing of an arrival, so the caller has to list
        // the devices again.
        std::this_thread::sleep_for(std::min(timeout, kPollInterval));
    }
}

void CLibUsbBus::WaitForHotPlugEvent(std::chrono::milliseconds timeout) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + timeout;
    // An arrival noted before the call ends the wait at once.
    for (Clock::time_point now = Clock::now(); !m_bArrived && now < deadline; now = Clock::now()) {
        const auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - now);
        // 1500 ms left become 1 s and 500000 us.
        timeval limit{static_cast<time_t>(left.count() / 1000000),
                      static_cast<suseconds_t>(left.count() % 1000000)};
        // The callback runs in here; a signal or another event returns early, and the loop
        // waits on for what is left.
        libusb_handle_events_timeout_completed(m_context, &limit, nullptr);
    }
    // Cleared so that the next wait needs a new arrival.
    m_bArrived = false;
}
