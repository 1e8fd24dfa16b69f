#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "handheld/dlp/CDlpProtocolError.h"
#include "handheld/dlp/CMemoryStream.h"

// The desktop's side of a session over Transport fed any bytes as the handheld's: it opens and
// asks for the user info again and again until the bytes end, or fails with a protocol error.
template <typename Transport>
void RunDesktopOn(const std::uint8_t* data, std::size_t size) {
    CMemoryStream stream({data, data + size});
    Transport transport(stream, std::chrono::milliseconds(0));
    try {
        transport.Open();
        for (;;) {
            const std::uint8_t request[] = {0x10, 0x00};
            transport.Send(request);
            transport.Receive();
        }
    } catch (const CDlpProtocolError&) {
    }
}

// The handheld's side of a session over Transport fed any bytes as the desktop's: it opens and
// answers every request with an empty response until the bytes end, or fails with a protocol
// error.
template <typename Transport>
void RunHandheldOn(const std::uint8_t* data, std::size_t size) {
    CMemoryStream stream({data, data + size});
    Transport transport(stream, std::chrono::milliseconds(0));
    try {
        transport.Open();
        for (;;) {
            const std::vector<std::uint8_t> request = transport.Receive();
            const std::uint8_t response[] = {
                static_cast<std::uint8_t>(request.empty() ? 0x80 : request[0] | 0x80), 0x00, 0x00,
                0x00};
            transport.Send(response);
        }
    } catch (const CDlpProtocolError&) {
    }
}
