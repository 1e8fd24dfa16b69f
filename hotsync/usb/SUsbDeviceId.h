#pragma once

#include <cstdint>
#include <string>

// A device attached to the bus, as listed: its ids and where it is.
struct SUsbDeviceId {
    std::uint16_t m_wVendorId = 0;
    std::uint16_t m_wProductId = 0;
    std::uint8_t m_bBus = 0;
    std::uint8_t m_bAddress = 0;

    bool operator==(const SUsbDeviceId&) const = default;
    // "054c:0066 on bus 1, address 5".
    std::string Text() const;
};

// "054c:0066", as lsusb and udev write the ids.
std::string UsbIdText(std::uint16_t vendorId, std::uint16_t productId);
