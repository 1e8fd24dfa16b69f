#pragma once

#include <chrono>
#include <memory>
#include <vector>

#include "hotsync/usb/IUsbDevice.h"
#include "hotsync/usb/SUsbDeviceId.h"

// The USB devices of the machine: the libusb backend, or the tests' fake bus.
class IUsbBus {
public:
    virtual ~IUsbBus() = default;

    // The devices attached now.
    virtual std::vector<SUsbDeviceId> Devices() = 0;
    // Opens a listed device and claims its first interface; throws CUsbError saying why not
    // (access denied, gone, taken by another program). The device must not outlive the bus.
    virtual std::unique_ptr<IUsbDevice> Open(const SUsbDeviceId& id) = 0;
    // Returns when a device may have arrived, at the latest after timeout.
    virtual void WaitForArrival(std::chrono::milliseconds timeout) = 0;
};
