#pragma once

#include "handheld-interface/CPrefsRecord.h"
#include "handheld/stores/HandheldStores.h"

// Keeps PrefsDB's one "DI" record equal to the device's memory figures and card kinds.
class CDevicePrefs {
public:
    explicit CDevicePrefs(const IHandheldStores& device) : m_device(device) {}

    // The record as the device stands now.
    CPrefsRecord Measure() const;
    // Rewrites PrefsDB when its record differs (the record is then marked modified). Throws
    // CPalmFileError.
    void Update() const;

private:
    const IHandheldStores& m_device;
};
