#pragma once

#include <cstdint>
#include <vector>

#include "hotsync/dlp/IByteStream.h"

// Bytes in memory as a connection: reads hand out the given input, then end as a closed
// connection would; writes are collected. For decoding recordings and for the fuzz targets.
class CMemoryStream : public IByteStream {
public:
    explicit CMemoryStream(std::vector<std::uint8_t> input) : m_input(std::move(input)) {}

    std::size_t ReadSome(std::span<std::uint8_t> into, std::chrono::milliseconds timeout) override;
    void Write(std::span<const std::uint8_t> bytes) override;

    bool AtEnd() const { return m_pos == m_input.size(); }
    const std::vector<std::uint8_t>& Written() const { return m_written; }

private:
    std::vector<std::uint8_t> m_input;
    std::size_t m_pos = 0;
    std::vector<std::uint8_t> m_written;
};
