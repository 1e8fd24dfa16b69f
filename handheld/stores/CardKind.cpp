#include "handheld/stores/CardKind.h"

#include <initializer_list>

const char* CardKindName(std::uint16_t kind) {
    switch (kind) {
    case CardKind::kSd:
        return "SD Card";
    case CardKind::kMemoryStick:
        return "Memory Stick";
    case CardKind::kCompactFlash:
        return "CompactFlash";
    case CardKind::kHsFlash:
        return "HS Flash";
    default:
        return "";
    }
}

namespace {

constexpr std::uint32_t Code(const char (&text)[5]) {
    return static_cast<std::uint32_t>(text[0]) << 24 | static_cast<std::uint32_t>(text[1]) << 16 |
           static_cast<std::uint32_t>(text[2]) << 8 | static_cast<std::uint32_t>(text[3]);
}

} // namespace

std::uint32_t CardMediaType(std::uint16_t kind) {
    switch (kind) {
    case CardKind::kMemoryStick:
        return Code("mstk");
    case CardKind::kCompactFlash:
        return Code("cfsh");
    case CardKind::kHsFlash:
        return Code("hsfl");
    default:
        return Code("sdig");
    }
}

std::uint16_t CardKindOfMedia(std::uint32_t mediaType) {
    if (mediaType == Code("sdig") || mediaType == Code("mmcd")) {
        return CardKind::kSd;
    }
    for (const std::uint16_t kind :
         {CardKind::kMemoryStick, CardKind::kCompactFlash, CardKind::kHsFlash}) {
        if (mediaType == CardMediaType(kind)) {
            return kind;
        }
    }
    return 0;
}
