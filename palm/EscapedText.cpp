/*
 * Copies text byte by byte, replacing control characters and whatever the caller's predicate picks
 * with a printf-formatted code. EscapedText and TerminalName are thin layers over that one loop.
 */
#include "palm/EscapedText.h"

#include <cstdio>

#include "palm/DisplayText.h"

namespace {

bool IsC1Control(std::string_view text, std::size_t i) {
    return i + 1 < text.size() && static_cast<unsigned char>(text[i]) == 0xC2 &&
           static_cast<unsigned char>(text[i + 1]) < 0xA0 &&
           static_cast<unsigned char>(text[i + 1]) >= 0x80;
}

} // namespace

std::string EscapeControls(std::string_view text, const char* format,
                           const std::function<bool(char c, std::size_t i)>& alsoEscape) {
    std::string escaped;
    escaped.reserve(text.size());
    const auto escape = [&](char byte) {
        char code[16];
        std::snprintf(code, sizeof code, format, static_cast<unsigned char>(byte));
        escaped += code;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (IsC1Control(text, i)) {
            escape(c);
            // Advances past the second byte of the pair, which would otherwise be copied raw on
            // the next pass: C2 85 becomes \xc2\x85.
            escape(text[++i]);
        } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f ||
                   (alsoEscape && alsoEscape(c, i))) {
            escape(c);
        } else {
            escaped += c;
        }
    }
    return escaped;
}

std::string EscapedText(std::string_view text, bool quote) {
    return EscapeControls(
        text, "\\x%02x", [quote](char c, std::size_t) { return c == '\\' || (quote && c == '"'); });
}

// Decoding comes first because C1 controls are recognised only as UTF-8 pairs: a lone byte 0x81
// becomes C2 81 and is then escaped.
std::string TerminalName(std::string_view bytes) {
    return EscapedText(DisplayText(bytes));
}
