#pragma once

#include <cstdint>
#include <string>

#include "handheld/device/CDeviceSettings.h"

// How the hotsync command writes and reads the parts of a device.

// "RAM", "card1", "card2".
std::string StorageText(std::uint16_t storage);
// A card given as KIND[:KB] (KIND sd, ms, cf, hsflash or 1 to 4); throws CHotSyncFailure.
CCardSlot ParseCardOption(const std::string& text, const std::string& option);
