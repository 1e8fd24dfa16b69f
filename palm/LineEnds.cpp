#include "palm/LineEnds.h"

std::string ToHandheldLineEnds(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (c != '\r') {
            out += c;
        }
    }
    return out;
}

std::string FromHandheldLineEnds(std::string_view text, std::size_t limit, bool& cut) {
    std::string out;
    out.reserve(text.size() < limit ? text.size() : limit);
    cut = false;
    for (const char c : text) {
        const std::size_t needed = c == '\n' ? 2 : 1;
        if (out.size() + needed > limit) {
            cut = true;
            break;
        }
        if (c == '\n') {
            out += '\r';
        }
        out += c;
    }
    return out;
}

std::string WithPlainLineEnds(std::string_view text) {
    std::string plain;
    plain.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            plain += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
        } else {
            plain += text[i];
        }
    }
    return plain;
}
