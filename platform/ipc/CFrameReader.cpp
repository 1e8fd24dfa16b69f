#include "platform/ipc/CFrameReader.h"

#include "platform/ipc/CIpcError.h"

std::string CFrameReader::String() {
    const std::uint32_t length = Dword();
    if (length == 0) {
        return {};
    }
    const std::uint8_t* bytes = m_fields.ReadBlock(length);
    return std::string(reinterpret_cast<const char*>(bytes), length);
}

void CFrameReader::ExpectEnd() const {
    if (m_fields.Remaining() != 0) {
        throw CIpcError(CIpcError::Kind::Malformed, "unexpected bytes at the end of a frame");
    }
}

void CFrameReader::CFields::Fail(const std::string& what) const {
    throw CIpcError(CIpcError::Kind::Malformed, what);
}

void CFrameReader::CFields::FailAtEnd(const char*) const {
    throw CIpcError(CIpcError::Kind::Malformed, "a frame ends inside a field");
}
