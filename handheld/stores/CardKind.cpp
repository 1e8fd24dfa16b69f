#include "handheld/stores/CardKind.h"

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
