#pragma once

#include <cstdint>
#include <optional>

#include "handheld/dlpserver/CDeviceDatabaseCalls.h"
#include "handheld/dlpserver/DlpCallArgs.h"

// The simulated handheld's answers to ReadAppPreference and WriteAppPreference. As on the
// handheld, an application's preferences are resources of "Saved Preferences" (those backed up
// by a HotSync) or "Unsaved Preferences" ('sprf'/'psys'), typed by the application's creator
// and numbered by the preference's id; each holds the preference's 16-bit version, then its
// bytes.
class CDevicePreferenceCalls {
public:
    explicit CDevicePreferenceCalls(CDeviceDatabaseCalls& databases) : m_databases(databases) {}

    // The answer to a preference call, or nothing when command is not one.
    std::optional<SDlpResult> Answer(std::uint8_t command, const DlpCallArgs& args);

private:
    SDlpResult ReadPreference(const DlpCallArgs& args);
    SDlpResult WritePreference(const DlpCallArgs& args);

    CDeviceDatabaseCalls& m_databases;
};
