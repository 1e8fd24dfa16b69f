#pragma once

#include <memory>
#include <string>

#include "handheld/device/CHandheldDevice.h"
#include "platform/ipc/CFolderLock.h"

// A simulated handheld taken for one HotSync of it (`hotsync sync`, `hotsync device connect`),
// as a real handheld takes part in one HotSync at a time: a second is refused while this one
// lives. Holding it, nothing else of ours is part-way through a write of the device, so what
// writes of a killed HotSync left there is removed when it is taken (CHandheldDevice::
// RemoveStaleWrites).
class CDeviceHold {
public:
    // Throws CHotSyncFailure naming the folder when it holds no device or another HotSync holds
    // it.
    explicit CDeviceHold(const std::string& folder);

    const CHandheldDevice& Device() const { return m_device; }

private:
    CHandheldDevice m_device;
    std::unique_ptr<CFolderLock> m_lock;
};
