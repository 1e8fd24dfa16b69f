#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Reads fields in order from bytes in memory: what both byte orders share (palm/BigEndian.h and
// palm/LittleEndian.h add the numbers). Every read checks what is left, so damaged data can
// neither crash the reader nor make it allocate more than it holds. A failed read throws
// CPalmFileError naming the source; a format with its own error overrides Fail and FailAtEnd.
class CByteReader {
public:
    CByteReader(std::span<const std::uint8_t> bytes, std::string sourceName);
    CByteReader(const CByteReader&) = default;
    CByteReader& operator=(const CByteReader&) = default;
    virtual ~CByteReader() = default;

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

    // Throws the error for this source with the given explanation.
    [[noreturn]] virtual void Fail(const std::string& what) const;

protected:
    // The next count bytes in place, checked to be there; `what` names them in the error.
    const std::uint8_t* Take(std::size_t count, const char* what) {
        if (count > Remaining()) {
            FailAtEnd(what);
        }
        const std::uint8_t* start = m_bytes.data() + m_pos;
        m_pos += count;
        return start;
    }
    // The data ends inside the field `what` at the current position.
    [[noreturn]] virtual void FailAtEnd(const char* what) const;

private:
    std::span<const std::uint8_t> m_bytes;
    std::size_t m_pos = 0;
    std::string m_sourceName;
};
