#include "handheld/hotsync/TerminalText.h"

#include "palm/DisplayText.h"

std::string EscapedText(const std::string& text, bool quote) {
    return EscapeControls(DisplayText(text), "\\x%02x", [quote](char c, std::size_t) {
        return c == '\\' || (quote && c == '"');
    });
}

std::string TerminalName(const std::string& bytes) {
    return EscapedText(bytes);
}
