#include "handheld/hotsync/TerminalText.h"

#include <cstdio>

#include "palm/DisplayText.h"

std::string EscapedText(const std::string& text, bool quote) {
    const std::string shown = DisplayText(text);
    std::string escaped;
    for (std::size_t i = 0; i < shown.size();) {
        char32_t control = 0;
        std::size_t length = ControlCharacterAt(shown, i, control);
        const char c = shown[i];
        if (length == 0 && (c == '\\' || (quote && c == '"'))) {
            control = static_cast<unsigned char>(c);
            length = 1;
        }
        if (length == 0) {
            escaped += c;
            ++i;
            continue;
        }
        char escape[8];
        std::snprintf(escape, sizeof escape, "\\x%02x", static_cast<unsigned>(control));
        escaped += escape;
        i += length;
    }
    return escaped;
}

std::string TerminalName(const std::string& bytes) {
    return EscapedText(bytes);
}
