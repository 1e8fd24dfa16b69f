#pragma once

#include <atomic>

#include "hotsync/usb/IUsbBus.h"

struct libusb_context;

// The machine's USB devices through libusb. Arrivals are waited for with libusb's hot-plug
// events where the system has them, else by listing the devices again every 250 ms.
class CLibUsbBus : public IUsbBus {
public:
    static constexpr std::chrono::milliseconds kPollInterval{250};

    // Throws CUsbError when libusb cannot start.
    CLibUsbBus();
    ~CLibUsbBus() override;
    CLibUsbBus(const CLibUsbBus&) = delete;
    CLibUsbBus& operator=(const CLibUsbBus&) = delete;

    std::vector<SUsbDeviceId> Devices() override;
    // An access denied names the udev rule that lets the user at the machine in.
    std::unique_ptr<IUsbDevice> Open(const SUsbDeviceId& id) override;
    void WaitForArrival(std::chrono::milliseconds timeout) override;

private:
    void WaitForHotPlugEvent(std::chrono::milliseconds timeout);

    libusb_context* m_context = nullptr;
    bool m_bHotPlug = false;
    int m_hotPlugHandle = 0;
    std::atomic<bool> m_bArrived = false; // set by the hot-plug callback
};
