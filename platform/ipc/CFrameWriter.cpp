#include "platform/ipc/CFrameWriter.h"

CFrameWriter& CFrameWriter::Byte(std::uint8_t value) {
    m_bytes.push_back(value);
    return *this;
}

CFrameWriter& CFrameWriter::Dword(std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        m_bytes.push_back(static_cast<std::uint8_t>(value >> shift));
    }
    return *this;
}

CFrameWriter& CFrameWriter::String(const std::string& text) {
    Dword(static_cast<std::uint32_t>(text.size()));
    m_bytes.insert(m_bytes.end(), text.begin(), text.end());
    return *this;
}
