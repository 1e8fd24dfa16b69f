/*
 * Reads a run of bytes from front to back and reports bad input as a CPalmFileError carrying the
 * source's name. Reads of a known size get their bytes through Take, while ReadText and Seek check
 * the bounds themselves. The bytes are borrowed as a span, not copied, so they must outlive the
 * reader.
 */
#include "palm/CByteReader.h"

#include <algorithm>

#include "palm/CPalmFileError.h"

CByteReader::CByteReader(std::span<const std::uint8_t> bytes, std::string sourceName)
    : m_bytes(bytes), m_sourceName(std::move(sourceName)) {}

std::vector<std::uint8_t> CByteReader::ReadBytes(std::size_t count) {
    const std::uint8_t* p = Take(count, "a block of bytes");
    return {p, p + count};
}

// The whole field is consumed, whatever the length of the text. An 8-byte field holding "ab" and a
// NUL gives "ab"; with no NUL, all 8 bytes are text.
std::string CByteReader::ReadFixedText(std::size_t fieldSize) {
    const std::uint8_t* p = Take(fieldSize, "a text field");
    const std::uint8_t* end = std::find(p, p + fieldSize, 0);
    return {p, end};
}

std::string CByteReader::ReadText() {
    const auto rest = m_bytes.subspan(m_pos);
    const auto nul = std::find(rest.begin(), rest.end(), 0);
    if (nul == rest.end()) {
        Fail("text at byte " + std::to_string(m_pos) + " has no terminating NUL");
    }
    std::string text(rest.begin(), nul);
    // The extra 1 steps over the NUL: "abc" read at byte 10 leaves the position at 14.
    m_pos += text.size() + 1;
    return text;
}

void CByteReader::Skip(std::size_t count) {
    Take(count, "skipped bytes");
}

void CByteReader::Seek(std::size_t position) {
    // A position equal to the size is allowed and means the end of the data.
    if (position > m_bytes.size()) {
        Fail("position " + std::to_string(position) + " is beyond the end (" +
             std::to_string(m_bytes.size()) + " bytes)");
    }
    m_pos = position;
}

void CByteReader::Fail(const std::string& what) const {
    throw CPalmFileError(m_sourceName, what);
}

void CByteReader::FailAtEnd(const char* what) const {
    throw CPalmFileError(m_sourceName,
                         std::string("ends inside ") + what + " at byte " + std::to_string(m_pos));
}
