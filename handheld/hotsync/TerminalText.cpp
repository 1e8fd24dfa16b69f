#include "handheld/hotsync/TerminalText.h"

#include <cstdio>

#include "palm/DisplayText.h"

std::string EscapedText(const std::string& text, bool quote) {
    std::string escaped;
    for (const char c : text) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f || c == '\\' || (quote && c == '"')) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02x", static_cast<unsigned char>(c));
            escaped += escape;
        } else {
            escaped += c;
        }
    }
    return escaped;
}

std::string TerminalName(const std::string& bytes) {
    return EscapedText(DisplayText(bytes));
}
