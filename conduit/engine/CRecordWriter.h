#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "handheld/syncmgr/SyncManager.h"

// Appends the fields of a handheld record (big-endian) to the record's data, adding each
// field's bytes to its data size. Nothing is written past the record buffer's capacity: a
// field that does not fit marks the record overflowed, and a text is cut to what fits.
class CRecordWriter {
public:
    explicit CRecordWriter(SyncRecordBlock& record);

    void WriteLong(std::uint32_t value);
    void WriteWord(std::uint32_t value); // the low 16 bits
    void WriteByte(std::uint8_t value);
    void WriteBytes(std::span<const std::uint8_t> bytes);
    // Text in a field of `width` bytes, NUL-padded; a text of exactly `width` bytes has no NUL
    // and a longer one is cut to `width` bytes.
    void WritePaddedText(const std::string& text, std::size_t width);
    // The text with every CR removed, then a NUL.
    void WriteText(const std::string& text);
    // The text byte for byte, then a NUL.
    void WriteBytesText(const std::string& text);

    bool Overflowed() const { return m_bOverflow; }
    bool WasTextCut() const { return m_bTextCut; }

private:
    std::uint8_t* Reserve(std::size_t count);
    // The bytes and a NUL, cut to the room left.
    void WriteTerminated(std::string bytes);

    SyncRecordBlock& m_record;
    bool m_bOverflow = false;
    bool m_bTextCut = false;
};
