#include "catalog/CNameFilter.h"

#include <cstdint>

#include "palm/DisplayText.h"

namespace {

// The small letter of a capital of the alphabets named in the header; any other character
// unchanged.
char32_t FoldLetter(char32_t c) {
    if ((c >= U'A' && c <= U'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7) ||
        (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) || (c >= 0x410 && c <= 0x42F)) {
        return c + 0x20;
    }
    if (c >= 0x400 && c <= 0x40F) {
        return c + 0x50;
    }
    // Latin Extended-A pairs each capital with the small letter after it; the pairs start on
    // an even code point, except between U+0139 and U+0148 and after U+0178.
    if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) {
        return (c % 2 == 0) ? c + 1 : c;
    }
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) {
        return (c % 2 == 1) ? c + 1 : c;
    }
    return c == 0x178 ? 0xFF : c;
}

// Folds valid UTF-8 into `out`. Only two- and three-byte sequences can hold a letter that
// folds; longer ones, and bytes that start no sequence, are copied.
void FoldInto(std::string_view utf8, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            out += static_cast<char>(lead >= 'A' && lead <= 'Z' ? lead + 0x20 : lead);
            ++i;
            continue;
        }
        const std::size_t length = (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : 1;
        if (length == 1 || i + length > utf8.size()) {
            out += utf8[i++];
            continue;
        }
        char32_t c = lead & (length == 2 ? 0x1F : 0x0F);
        for (std::size_t k = 1; k < length; ++k) {
            c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        }
        AppendUtf8(out, FoldLetter(c));
        i += length;
    }
}

bool IsAscii(std::string_view bytes) {
    for (const char byte : bytes) {
        if (static_cast<unsigned char>(byte) >= 0x80) {
            return false;
        }
    }
    return true;
}

} // namespace

CNameFilter::CNameFilter(std::string_view text) : m_strText(text), m_strFolded(Fold(text)) {}

std::string CNameFilter::Fold(std::string_view utf8) {
    std::string folded;
    FoldInto(utf8, folded);
    return folded;
}

bool CNameFilter::Matches(std::string_view storedName) const {
    if (m_strFolded.empty()) {
        return true;
    }
    // Most names are ASCII: they are shown as stored and folded without a copy of their own.
    if (IsAscii(storedName)) {
        FoldInto(storedName, m_scratch);
    } else {
        FoldInto(DisplayText(storedName), m_scratch);
    }
    return m_scratch.find(m_strFolded) != std::string::npos;
}

bool CNameFilter::Narrows(const CNameFilter& earlier) const {
    return m_strFolded.find(earlier.m_strFolded) != std::string::npos;
}
