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
