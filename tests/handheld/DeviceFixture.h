#pragma once

#include <optional>
#include <string>

#include "handheld/device/CHandheldDevice.h"
#include "tests/support/TempDir.h"

// A new stock device in a temporary folder: 16 MB RAM, an 8 MB SD card in slot 1, slot 2
// empty.
class CDeviceFixture {
public:
    CDeviceFixture();

    CHandheldDevice& Device() { return *m_device; }
    const CTempDir& Dir() const { return m_dir; }

private:
    CTempDir m_dir;
    std::optional<CHandheldDevice> m_device;
};
