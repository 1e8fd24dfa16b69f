#include "handheld/hotsync/DeviceAccess.h"

#include "handheld/CPalmFileError.h"
#include "handheld/hotsync/CHotSyncFailure.h"

CHandheldDevice OpenDeviceOrFail(const std::string& folder) {
    try {
        return CHandheldDevice::Open(folder);
    } catch (const CPalmFileError& error) {
        throw CHotSyncFailure(std::string("no device: ") + error.what());
    }
}

void CheckApp(const CAppResult& result, const std::string& what) {
    if (!result.Ok()) {
        throw CHotSyncFailure(what + ": " + result.m_strMessage);
    }
}
