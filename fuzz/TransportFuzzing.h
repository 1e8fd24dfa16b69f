#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "hotsync/dlp/CDlpProtocolError.h"
#include "hotsync/dlp/CMemoryStream.h"
#include "hotsync/dlp/ITransport.h"

// Transport fed any bytes as its peer's: it opens and takes turn after turn until the bytes end,
// or fails with a protocol error.
template <typename Transport, typename Turn>
void RunTurnsOn(const std::uint8_t* data, std::size_t size, Turn turn) {
    CMemoryStream stream({data, data + size});
    Transport transport(stream, std::chrono::milliseconds(0));
    try {
        transport.Open();
        for (;;) {
            turn(static_cast<ITransport&>(transport));
        }
    } catch (const CDlpProtocolError&) {
    }
}

// The desktop's side of a session: asks for the user info again and again.
template <typename Transport>
void RunDesktopOn(const std::uint8_t* data, std::size_t size) {
    RunTurnsOn<Transport>(data, size, [](ITransport& transport) {
        const std::uint8_t request[] = {0x10, 0x00};
        transport.Send(request);
        transport.Receive();
    });
}

// The handheld's side of a session: answers every request with an empty response.
template <typename Transport>
void RunHandheldOn(const std::uint8_t* data, std::size_t size) {
    RunTurnsOn<Transport>(data, size, [](ITransport& transport) {
        const std::vector<std::uint8_t> request = transport.Receive();
        const std::uint8_t response[] = {
            static_cast<std::uint8_t>((request.empty() ? 0 : request[0]) | 0x80), 0, 0, 0};
        transport.Send(response);
    });
}
