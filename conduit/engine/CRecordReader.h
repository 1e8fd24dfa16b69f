#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "handheld/syncmgr/SyncManager.h"

// The record's data as far as its buffer holds it: none without a buffer, else the data size
// cut to the buffer's capacity.
std::span<const std::uint8_t> RecordData(const SyncRecordBlock& record);

// Reads the fields of a handheld record (big-endian) from its start onwards. A read past the
// record's data yields zeros and marks the record short, so a record shorter than its layout
// can be rejected instead of read past its end.
class CRecordReader {
public:
    // Converted text is bounded by the stage's text scratch of this many bytes, NUL included.
    static constexpr std::size_t kTextScratchSize = 8192;

    explicit CRecordReader(const SyncRecordBlock& record);

    std::uint32_t ReadLong();
    std::uint16_t ReadWord();
    std::uint8_t ReadByte();
    // Exactly out.size() raw bytes; the destination is cleared first.
    void ReadBytes(std::span<std::uint8_t> out);
    // A field of `width` bytes holding NUL-padded text (no NUL when the text fills it).
    std::string ReadPaddedText(std::size_t width);
    // A NUL-terminated text with every LF turned into CR LF; a text without its NUL ends with
    // the record. Cut to fit the text scratch when the converted form is longer.
    std::string ReadText();
    // A NUL-terminated text byte for byte (card paths, whose bytes name a file); the same
    // bounds as ReadText.
    std::string ReadBytesText();

    bool IsShort() const { return m_bShort; }
    bool WasTextCut() const { return m_bTextCut; }

private:
    const std::uint8_t* Take(std::size_t count);
    // The bytes up to the next NUL (or the record's end), which is passed over.
    std::string_view TakeTerminated();

    std::span<const std::uint8_t> m_data;
    std::size_t m_pos = 0;
    bool m_bShort = false;
    bool m_bTextCut = false;
};
