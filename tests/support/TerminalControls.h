#pragma once

#include <string_view>

// Whether a terminal would obey something in the text as a control: a C0 control other than
// the line end, DEL, or a C1 control (U+0080-U+009F) in UTF-8.
inline bool SteersTheTerminal(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
        if ((c < 0x20 && c != '\n') || c == 0x7f || (c == 0xc2 && next >= 0x80 && next < 0xa0)) {
            return true;
        }
    }
    return false;
}
