#include "catalog/CardKind.h"

std::string GetCardKindName(std::uint16_t kind) {
    switch (kind) {
    case kCardKindSd:
        return "SD Card";
    case kCardKindMemoryStick:
        return "Memory Stick";
    case kCardKindCompactFlash:
        return "CompactFlash";
    case kCardKindHsFlash:
        return "HS Flash";
    default:
        return "Unknown";
    }
}

bool IsCardPresent(std::uint16_t kind) {
    return static_cast<std::int16_t>(kind) >= 0;
}

std::string CardDisplayName(std::uint16_t kind) {
    return IsCardPresent(kind) ? GetCardKindName(kind) : "No Card";
}
