#pragma once

#include <cstdint>
#include <string>

#include "handheld/app/CAppResult.h"
#include "handheld/app/CHandheldApp.h"
#include "handheld/device/CHandheldDevice.h"

// Opens the device folder; throws CHotSyncFailure naming it when it holds no device.
CHandheldDevice OpenDeviceOrFail(const std::string& folder);
// Throws CHotSyncFailure with the application's reason when the request was refused.
void CheckApp(const CAppResult& result, const std::string& what);
// Scans the handheld and returns the OrvaneDB record id of the file called name in storage
// card (0 for RAM); throws CHotSyncFailure when the scan fails or there is no such file.
std::uint32_t FindFileOrFail(CHandheldApp& app, std::uint16_t card, const std::string& name);
