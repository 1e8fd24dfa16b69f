/*
 * Formats USB ids as lowercase hex padded to four digits, so 0x54c and 0x66 give 054c:0066, with
 * decimal bus and address.
 */
#include "hotsync/usb/SUsbDeviceId.h"

#include <cstdio>

std::string UsbIdText(std::uint16_t vendorId, std::uint16_t productId) {
    char text[16];
    std::snprintf(text, sizeof text, "%04x:%04x", vendorId, productId);
    return text;
}

std::string SUsbDeviceId::Text() const {
    return UsbIdText(m_wVendorId, m_wProductId) + " on bus " + std::to_string(m_bBus) +
           ", address " + std::to_string(m_bAddress);
}
