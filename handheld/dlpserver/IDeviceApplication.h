#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "handheld/dlp/CDlpSession.h"

// An application on the simulated handheld that a desktop can run actions of through DLP's
// call-application request. It works on the device's stores itself: the DLP server saves what
// the desktop changed in the open databases before it runs an action, and reads them again
// afterwards.
class IDeviceApplication {
public:
    virtual ~IDeviceApplication() = default;

    // The action's result code and result bytes, as the handheld sends them back. Never throws.
    virtual SDlpAppAnswer Call(std::uint16_t action, std::span<const std::uint8_t> params) = 0;
    // Writes what the application keeps of the device's databases in memory between actions;
    // the server calls it before the desktop's calls look at the databases again, and at the end
    // of the sync. What could not be written, naming the file; none when all was.
    virtual std::optional<std::string> WriteBack() = 0;
};
