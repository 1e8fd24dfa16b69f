#include "platform/messagebox/MessageText.h"

#include "palm/EscapedText.h"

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
    std::string quoted = EscapedText(text.substr(0, maxBytes));
    if (text.size() > maxBytes) {
        quoted += "...";
    }
    return quoted;
}
