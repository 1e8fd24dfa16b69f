#pragma once

#include <cstdint>
#include <optional>

#include "handheld/app/CHandheldApp.h"
#include "handheld/device/CHandheldDevice.h"
#include "handheld/dlpserver/CDeviceDatabaseCalls.h"
#include "handheld/dlpserver/DlpCallArgs.h"

// The simulated handheld's answer to CallApplication, in either of its forms. As on a real
// handheld, an application that is not there answers "not found"; the handheld application
// 'OVRQ' carries out its requests on the device (with the databases as the session left them)
// and its result comes back as the call's result code. No other application takes calls.
class CDeviceApplicationCalls {
public:
    CDeviceApplicationCalls(const CHandheldDevice& device, CDeviceDatabaseCalls& databases)
        : m_app(device), m_databases(databases) {}

    // The answer to CallApplication, or nothing for another call.
    std::optional<SDlpResult> Answer(std::uint8_t command, const DlpCallArgs& args);

private:
    CHandheldApp m_app; // one for the session: it holds a card install between its chunks
    CDeviceDatabaseCalls& m_databases;
};
