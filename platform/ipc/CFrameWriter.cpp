#include "platform/ipc/CFrameWriter.h"

CFrameWriter& CFrameWriter::Byte(std::uint8_t value) {
    m_fields.WriteByte(value);
    return *this;
}

CFrameWriter& CFrameWriter::Dword(std::uint32_t value) {
    m_fields.WriteDword(value);
    return *this;
}

CFrameWriter& CFrameWriter::String(const std::string& text) {
    Dword(static_cast<std::uint32_t>(text.size()));
    m_fields.WriteBytes({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
    return *this;
}
