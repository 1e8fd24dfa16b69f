#pragma once

#include <cstdint>
#include <optional>

#include "handheld/app/CHandheldAppServer.h"
#include "handheld/device/CHandheldDevice.h"
#include "handheld/dlpserver/CDeviceDatabaseCalls.h"
#include "handheld/dlpserver/DlpCallArgs.h"

// The simulated handheld's answer to CallApplication, in either of its forms. As on a real
// handheld, an application that is not there (nor 'OVRQ' on a stock handheld, whatever its
// databases) answers "not found" (and one that takes no calls
// "not supported"); the handheld application 'OVRQ' carries out its requests on the device, with
// the databases as the session left them, and its result code and text come back as the call's
// result (CHandheldAppServer). What the session holds open is read again afterwards.
class CDeviceApplicationCalls {
public:
    CDeviceApplicationCalls(const CHandheldDevice& device, CDeviceDatabaseCalls& databases)
        : m_device(device), m_app(device), m_databases(databases) {}

    // The answer to CallApplication, or nothing for another call.
    std::optional<SDlpResult> Answer(std::uint8_t command, const DlpCallArgs& args);
    // Has the application write back what it keeps of the device's databases in memory, when
    // an action ran since it last did: before any other call looks at the databases, and at the
    // end of the sync. What cannot be written goes into the handheld's account of write
    // failures.
    void WriteBack();
    // The files named in the session that OrvaneDB has no room for.
    std::size_t LeftOutCount() const { return m_app.LeftOutCount(); }

private:
    const CHandheldDevice& m_device;
    CHandheldAppServer m_app; // one for the session: it holds a card install between its chunks
    CDeviceDatabaseCalls& m_databases;
    bool m_bPending = false;
};
