#pragma once

#include <cstdint>
#include <string>

// Four-character Palm codes (creator, type) as 32-bit numbers, first character in the most
// significant byte: 'appl' is 0x6170706C.
constexpr std::uint32_t PalmCode(const char (&text)[5]) {
    return (static_cast<std::uint32_t>(static_cast<unsigned char>(text[0])) << 24) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(text[1])) << 16) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(text[2])) << 8) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(text[3]));
}

// The four characters of a code, most significant byte first.
inline std::string PalmCodeText(std::uint32_t code) {
    return {static_cast<char>(code >> 24), static_cast<char>(code >> 16),
            static_cast<char>(code >> 8), static_cast<char>(code)};
}

// The code as text, as "%c%c%c%c" writes it into a C string: a NUL byte ends the text there, so
// a zero code is empty. How the desktop shows and exports a code.
inline std::string PalmCodeString(std::uint32_t code) {
    const std::string text = PalmCodeText(code);
    return text.substr(0, text.find('\0'));
}

// The code of up to four characters given at run time; missing characters count as spaces.
inline std::uint32_t PalmCodeFromText(const std::string& text) {
    std::uint32_t code = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        const char c = i < text.size() ? text[i] : ' ';
        code = (code << 8) | static_cast<unsigned char>(c);
    }
    return code;
}

// The four characters when all are printable ASCII, else 0x and eight hex digits: how a code
// is shown where a damaged or binary one may turn up.
std::string PalmCodeOrHex(std::uint32_t code);
