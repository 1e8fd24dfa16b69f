#include "palm/FourCharCode.h"

#include <algorithm>
#include <cstdio>

std::string PalmCodeOrHex(std::uint32_t code) {
    const std::string text = PalmCodeText(code);
    if (std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c <= 0x7E; })) {
        return text;
    }
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%08X", code);
    return hex;
}
