#include "platform/messagebox/MessageText.h"

std::string MessageOnOneLine(const std::string& text) {
    std::string line;
    bool inLineEnd = false;
    for (const char c : text) {
        const bool lineEnd = c == '\r' || c == '\n';
        if (lineEnd && !inLineEnd) {
            line += ' ';
        } else if (!lineEnd) {
            line += c;
        }
        inLineEnd = lineEnd;
    }
    return line;
}

std::string QuotedExcerpt(std::string_view text, std::size_t maxBytes) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string quoted;
    for (const char c : text.substr(0, maxBytes)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F || byte == '\\') {
            quoted += "\\x";
            quoted += kHex[byte >> 4];
            quoted += kHex[byte & 0x0F];
        } else {
            quoted += c;
        }
    }
    if (text.size() > maxBytes) {
        quoted += "...";
    }
    return quoted;
}
