#include "platform/ipc/CFrameReader.h"

#include "platform/ipc/CIpcError.h"

std::uint8_t CFrameReader::Byte() {
    return *Take(1);
}

std::uint32_t CFrameReader::Dword() {
    const std::uint8_t* bytes = Take(4);
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) {
        value = (value << 8) | bytes[i];
    }
    return value;
}

std::string CFrameReader::String() {
    const std::uint32_t length = Dword();
    if (length == 0) {
        return {};
    }
    const std::uint8_t* bytes = Take(length);
    return std::string(reinterpret_cast<const char*>(bytes), length);
}

void CFrameReader::ExpectEnd() const {
    if (m_pos != m_bytes.size()) {
        throw CIpcError(CIpcError::Kind::Malformed, "unexpected bytes at the end of a frame");
    }
}

const std::uint8_t* CFrameReader::Take(std::size_t count) {
    if (count > m_bytes.size() - m_pos) {
        throw CIpcError(CIpcError::Kind::Malformed, "a frame ends inside a field");
    }
    const std::uint8_t* start = m_bytes.data() + m_pos;
    m_pos += count;
    return start;
}
