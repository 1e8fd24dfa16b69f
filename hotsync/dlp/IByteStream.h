#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>

// A connection's raw bytes in both directions: a TCP socket, or bytes in memory for the
// decoder and the fuzz targets.
class IByteStream {
public:
    virtual ~IByteStream() = default;

    // Up to into.size() bytes, waiting at most timeout for the first; 0 when none came in time.
    // Throws CDlpProtocolError when the peer has closed the connection.
    virtual std::size_t ReadSome(std::span<std::uint8_t> into,
                                 std::chrono::milliseconds timeout) = 0;
    // All of bytes, or throws CDlpProtocolError.
    virtual void Write(std::span<const std::uint8_t> bytes) = 0;
};
