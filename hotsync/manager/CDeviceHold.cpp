/*
 * Opens a simulated handheld's folder and locks it for as long as the object lives.
 */
#include "hotsync/manager/CDeviceHold.h"

#include <system_error>

#include "hotsync/manager/CHotSyncFailure.h"
#include "hotsync/manager/DeviceAccess.h"

CDeviceHold::CDeviceHold(const std::string& folder) : m_device(OpenDeviceOrFail(folder)) {
    try {
        m_lock = std::make_unique<CFolderLock>(folder);
    } catch (const std::system_error& error) {
        throw CHotSyncFailure(error.what());
    }
    if (!m_lock->IsHeld()) {
        throw CHotSyncFailure("the handheld in " + folder +
                              " is in another HotSync already (hotsync sync or hotsync device "
                              "connect)");
    }
    // Only after the lock is held, since the stale writes could otherwise belong to a HotSync
    // still under way.
    m_device.RemoveStaleWrites();
}
