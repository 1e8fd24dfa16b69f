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

std::string MessageForTerminal(const std::string& text) {
    std::string shown;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        const bool last = end == std::string::npos;
        end = last ? text.size() : end;
        std::string_view line(text.data() + start, end - start);
        if (!last && line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        shown += EscapeControls(line, "\\x%02x");
        if (!last) {
            shown += '\n';
        }
        start = end + 1;
    }
    return shown;
}

std::string QuotedExcerpt(std::string_view text, std::size_t maxBytes) {
    std::string quoted = EscapedText(text.substr(0, maxBytes));
    if (text.size() > maxBytes) {
        quoted += "...";
    }
    return quoted;
}
