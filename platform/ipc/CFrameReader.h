#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "palm/LittleEndian.h"

// Reads a frame payload written by CFrameWriter. Every read checks what is left, so a short
// or damaged frame throws CIpcError (Malformed) instead of reading past its end.
class CFrameReader {
public:
    explicit CFrameReader(std::span<const std::uint8_t> bytes) : m_fields(bytes) {}

    std::uint8_t Byte() { return m_fields.ReadByte(); }
    std::uint32_t Dword() { return m_fields.ReadDword(); }
    std::string String();

    // Throws unless every byte was read: a frame with trailing bytes is not the one expected.
    void ExpectEnd() const;

private:
    // The little-endian fields, failing as the socket layer does.
    class CFields : public CLittleEndianReader {
    public:
        explicit CFields(std::span<const std::uint8_t> bytes) : CLittleEndianReader(bytes, {}) {}
        const std::uint8_t* ReadBlock(std::size_t count) { return Take(count, "a string"); }
        [[noreturn]] void Fail(const std::string& what) const override;

    private:
        [[noreturn]] void FailAtEnd(const char* what) const override;
    };

    CFields m_fields;
};
