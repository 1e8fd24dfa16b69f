#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Reads the big-endian numbers of handheld data (database files, records, remote-call blocks)
// from bytes in memory. Every read checks what is left and throws CPalmFileError naming the
// source, so damaged data can neither crash the reader nor make it allocate more than it holds.
class CBigEndianReader {
public:
    CBigEndianReader(std::span<const std::uint8_t> bytes, std::string sourceName);

    std::uint8_t ReadByte();
    std::uint16_t ReadWord();
    std::uint32_t ReadDword();
    // Exactly count bytes.
    std::vector<std::uint8_t> ReadBytes(std::size_t count);
    // A fixed-size field holding text padded with NULs; the text ends at the first NUL or at
    // the end of the field.
    std::string ReadFixedText(std::size_t fieldSize);
    // NUL-terminated text; fails when no NUL is left.
    std::string ReadText();
    void Skip(std::size_t count);
    void Seek(std::size_t position);

    std::size_t Position() const { return m_pos; }
    std::size_t Remaining() const { return m_bytes.size() - m_pos; }
    const std::string& SourceName() const { return m_sourceName; }

    [[noreturn]] void Fail(const std::string& what) const;

private:
    const std::uint8_t* Take(std::size_t count, const char* what);

    std::span<const std::uint8_t> m_bytes;
    std::size_t m_pos = 0;
    std::string m_sourceName;
};
