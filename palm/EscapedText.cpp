#include "palm/EscapedText.h"

#include <cstdio>

#include "palm/DisplayText.h"

namespace {

void AppendEscape(std::string& escaped, char byte) {
    char escape[8];
    std::snprintf(escape, sizeof escape, "\\x%02x", static_cast<unsigned char>(byte));
    escaped += escape;
}

bool IsC1Control(std::string_view text, std::size_t i) {
    return i + 1 < text.size() && static_cast<unsigned char>(text[i]) == 0xC2 &&
           static_cast<unsigned char>(text[i + 1]) < 0xA0 &&
           static_cast<unsigned char>(text[i + 1]) >= 0x80;
}

} // namespace

std::string EscapedText(std::string_view text, bool quote) {
    std::string escaped;
    escaped.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (IsC1Control(text, i)) {
            AppendEscape(escaped, c);
            AppendEscape(escaped, text[++i]);
        } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f || c == '\\' ||
                   (quote && c == '"')) {
            AppendEscape(escaped, c);
        } else {
            escaped += c;
        }
    }
    return escaped;
}

std::string TerminalName(std::string_view bytes) {
    return EscapedText(DisplayText(bytes));
}
