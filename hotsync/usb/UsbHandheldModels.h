#pragma once

#include <cstdint>
#include <span>

#include "hotsync/dlp/SessionRecording.h"

// A handheld model known by its USB ids, with the connection form its HotSync speaks.
struct SUsbHandheldModel {
    std::uint16_t m_wVendorId = 0;
    std::uint16_t m_wProductId = 0;
    EConnectionForm m_form = EConnectionForm::NetSync;
    const char* m_szName = "";
};

// Every known model, in the order of UsbHandhelds.txt, which the build makes this table from.
std::span<const SUsbHandheldModel> UsbHandheldModels();
// The model with these ids, or nullptr for a device that is no known handheld.
const SUsbHandheldModel* FindUsbHandheldModel(std::uint16_t vendorId, std::uint16_t productId);
