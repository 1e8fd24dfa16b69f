#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "catalog/CFileEntry.h"

// Writes a handheld record byte by byte as its layout reads: big-endian numbers, NUL-padded
// fixed text fields and NUL-terminated texts.
class CBeRecordBuilder {
public:
    CBeRecordBuilder& U8(std::uint8_t v) {
        m_bytes.push_back(v);
        return *this;
    }
    CBeRecordBuilder& U16(std::uint16_t v) { return U8(v >> 8).U8(v & 0xFF); }
    CBeRecordBuilder& U32(std::uint32_t v) { return U16(v >> 16).U16(v & 0xFFFF); }
    CBeRecordBuilder& Padded(const std::string& text, std::size_t width) {
        for (std::size_t i = 0; i < width; ++i) {
            U8(i < text.size() ? static_cast<std::uint8_t>(text[i]) : 0);
        }
        return *this;
    }
    CBeRecordBuilder& Text(const std::string& text) { return Padded(text, text.size() + 1); }
    const std::vector<std::uint8_t>& Bytes() const { return m_bytes; }

private:
    std::vector<std::uint8_t> m_bytes;
};

// An OrvaneDB record for the entry's fields (its m_dwDeviceId is the record id, not stored).
inline std::vector<std::uint8_t> OrvaneDbRecord(const CFileEntry& e) {
    return CBeRecordBuilder()
        .U16(e.m_wStorage)
        .U32(e.m_dwEntryId)
        .U32(e.m_dwFolderId)
        .U32(e.m_dwDate)
        .U32(e.m_dwSize)
        .U32(e.m_dwCreator)
        .U32(e.m_dwType)
        .U16(e.m_wAttributes)
        .U32(e.m_dwAux)
        .U16(e.m_wAux)
        .Padded(e.m_strName, 32)
        .Padded("", 16)
        .Text(e.m_strPath)
        .Bytes();
}
