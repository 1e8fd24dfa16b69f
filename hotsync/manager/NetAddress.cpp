#include "hotsync/manager/NetAddress.h"

#include <charconv>

#include "hotsync/manager/CHotSyncFailure.h"

SNetAddress SNetAddress::Parse(const std::string& text, std::uint16_t defaultPort) {
    SNetAddress address{text, defaultPort};
    std::size_t colon = std::string::npos;
    if (!text.empty() && text.front() == '[') {
        const std::size_t close = text.find(']');
        if (close == std::string::npos || (close + 1 < text.size() && text[close + 1] != ':')) {
            throw CHotSyncFailure("not a host and port: " + text);
        }
        address.m_strHost = text.substr(1, close - 1);
        colon = close + 1 < text.size() ? close + 1 : std::string::npos;
    } else if (text.find(':') == text.rfind(':')) {
        colon = text.find(':');
        address.m_strHost = text.substr(0, colon);
    }
    if (colon != std::string::npos) {
        const std::string port = text.substr(colon + 1);
        unsigned value = 0;
        const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), value);
        if (port.empty() || error != std::errc() || end != port.data() + port.size() ||
            value == 0 || value > 0xffff) {
            throw CHotSyncFailure("not a port number (1 to 65535): " + port);
        }
        address.m_wPort = static_cast<std::uint16_t>(value);
    }
    if (address.m_strHost.empty()) {
        throw CHotSyncFailure("no host in " + text);
    }
    return address;
}
