#pragma once

#include <string>

#include "handheld/CAppResult.h"
#include "handheld/CHandheldDevice.h"

// Opens the device folder; throws CHotSyncFailure naming it when it holds no device.
CHandheldDevice OpenDeviceOrFail(const std::string& folder);
// Throws CHotSyncFailure with the application's reason when the request was refused.
void CheckApp(const CAppResult& result, const std::string& what);
