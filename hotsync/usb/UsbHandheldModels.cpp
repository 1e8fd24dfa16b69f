/*
 * Searches a table fixed at compile time, row by row, so the first row wins if ids repeat.
 * Returned spans and pointers refer to static storage and stay valid throughout the run.
 */
#include "hotsync/usb/UsbHandheldModels.h"

#include <algorithm>
#include <array>

namespace {

// Made by the build from UsbHandhelds.txt.
constexpr std::array kModels = {
#include "hotsync/usb/UsbHandheldTable.inc"
};

} // namespace

std::span<const SUsbHandheldModel> UsbHandheldModels() {
    return kModels;
}

const SUsbHandheldModel* FindUsbHandheldModel(std::uint16_t vendorId, std::uint16_t productId) {
    const auto found = std::find_if(kModels.begin(), kModels.end(), [&](const auto& model) {
        return model.m_wVendorId == vendorId && model.m_wProductId == productId;
    });
    return found == kModels.end() ? nullptr : &*found;
}
