#pragma once

#include <cstdint>
#include <string>

// A host and port as given on the command line: "HOST", "HOST:PORT" or "[IPv6]:PORT".
struct SNetAddress {
    std::string m_strHost;
    std::uint16_t m_wPort = 0;

    // Throws CHotSyncFailure naming the text when the port is not 1 to 65535.
    static SNetAddress Parse(const std::string& text, std::uint16_t defaultPort);
};
