/*
 * Turns errors of the device layer into CHotSyncFailure, so that the commands report them in one
 * way: OpenDeviceOrFail converts the exception of a folder that cannot be opened, and CheckApp
 * converts a refused result.
 */
#include "hotsync/manager/DeviceAccess.h"

#include "hotsync/manager/CHotSyncFailure.h"
#include "hotsync/manager/DeviceText.h"
#include "palm/CPalmFileError.h"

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

std::uint32_t FindFileOrFail(CHandheldApp& app, std::uint16_t card, const std::string& name) {
    CheckApp(app.FileScan(), "cannot scan the handheld");
    const std::optional<std::uint32_t> id = app.FindFile(card, name);
    // The test below is on the optional, so an id of 0 would count as found.
    if (!id) {
        throw CHotSyncFailure("no file \"" + name + "\" in " + StorageText(card));
    }
    return *id;
}
