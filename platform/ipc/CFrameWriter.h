#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "palm/LittleEndian.h"

// Builds the payload of one frame for the local sockets: 8-bit and 32-bit little-endian
// numbers and strings as a 32-bit length followed by the bytes.
class CFrameWriter {
public:
    CFrameWriter& Byte(std::uint8_t value);
    CFrameWriter& Dword(std::uint32_t value);
    CFrameWriter& String(const std::string& text);

    const std::vector<std::uint8_t>& Bytes() const { return m_fields.Bytes(); }

private:
    CLittleEndianWriter m_fields;
};
