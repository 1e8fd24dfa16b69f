#pragma once

#include <string>
#include <vector>

#include "handheld/device/CHandheldDevice.h"
#include "handheld/dlpserver/CDeviceDlpServer.h"
#include "handheld/dlpserver/CInMemoryTransport.h"

// A simulated handheld as a HotSync meets it: the device folder, held for the whole session
// (nothing else changes it meanwhile), with its DLP server and the handheld application on it,
// reached by a desktop in the same process through DesktopTransport().
class CSimulatedHandheld {
public:
    // Holds the device from now on.
    explicit CSimulatedHandheld(CHandheldDevice device);
    CSimulatedHandheld(const CSimulatedHandheld&) = delete;
    CSimulatedHandheld& operator=(const CSimulatedHandheld&) = delete;

    CHandheldDevice& Device() { return m_device; }
    const CHandheldDevice& Device() const { return m_device; }
    CDeviceDlpServer& Server() { return m_server; }
    CInMemoryTransport& DesktopTransport() { return m_transport; }

    // What went wrong on the handheld in the session that a DLP answer cannot tell in full, one
    // phrase each: each file it could not write (what it wrote is flushed first), and the files
    // its catalog has no room for. Empty when nothing did.
    std::vector<std::string> Problems();

private:
    CHandheldDevice m_device;
    CDeviceDlpServer m_server;
    CInMemoryTransport m_transport;
};
