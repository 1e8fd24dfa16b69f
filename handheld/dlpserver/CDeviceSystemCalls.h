#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "handheld/device/CHandheldDevice.h"
#include "handheld/dlpserver/CDeviceDatabaseCalls.h"
#include "handheld/dlpserver/CHandheldClock.h"
#include "handheld/dlpserver/DlpCallArgs.h"

// The simulated handheld's answers to the calls about the handheld itself: system and user
// information, the clock, memory, network HotSync settings, features, the desktop's log entries
// and the end of the sync. What a desktop sets (the user information, the clock, the NetSync
// settings) is written to device.conf at once, as a real handheld keeps it; a normal end of
// the sync makes the last sync the last successful one.
class CDeviceSystemCalls {
public:
    CDeviceSystemCalls(const CHandheldDevice& device, CHandheldClock& clock,
                       CDeviceDatabaseCalls& databases);

    // The answer to a call about the handheld, or nothing when command is not one.
    std::optional<SDlpResult> Answer(std::uint8_t command, const DlpCallArgs& args);

    bool SyncEnded() const { return m_bEnded; }
    // Whether the desktop ended the sync as done (EndOfSync with status 0, or none given).
    bool SyncEndedNormally() const { return m_bEndedNormally; }
    const std::vector<std::string>& SyncLog() const { return m_syncLog; }

private:
    SDlpResult ReadSysInfo() const;
    SDlpResult ReadUserInfo() const;
    SDlpResult WriteUserInfo(const DlpCallArgs& args);
    SDlpResult SetSysDateTime(const DlpCallArgs& args);
    SDlpResult ReadStorageInfo(const DlpCallArgs& args);
    SDlpResult ReadNetSyncInfo() const;
    SDlpResult WriteNetSyncInfo(const DlpCallArgs& args);
    SDlpResult ReadFeature(const DlpCallArgs& args) const;
    SDlpResult EndOfSync(const DlpCallArgs& args);
    // Writes the settings as they stand now; the call fails with a system error when it cannot.
    void SaveSettings() const;

    const CHandheldDevice& m_device;
    CHandheldClock& m_clock;
    CDeviceDatabaseCalls& m_databases;
    CDeviceSettings m_settings; // the device's, as this session changed them
    std::vector<std::string> m_syncLog;
    bool m_bEnded = false;
    bool m_bEndedNormally = false;
};
