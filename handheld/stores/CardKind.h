#pragma once

#include <cstdint>

// Card kinds as the handheld reports them.
namespace CardKind {
constexpr std::uint16_t kNone = 0xFFFF;
constexpr std::uint16_t kSd = 1;
constexpr std::uint16_t kMemoryStick = 2;
constexpr std::uint16_t kCompactFlash = 3;
constexpr std::uint16_t kHsFlash = 4;
} // namespace CardKind

// A card kind's name as the handheld shows it ("SD Card", "HS Flash", ...); empty for no card
// or a kind it does not know.
const char* CardKindName(std::uint16_t kind);

// The media type a card's volume reports (VFS volume information) for a kind, and back: SD
// and MultiMediaCard 'sdig' / 'mmcd', Memory Stick 'mstk', CompactFlash 'cfsh', and for the
// simulated "HS Flash" its own 'hsfl'. A media type of no kind here is 0, an unknown kind.
std::uint32_t CardMediaType(std::uint16_t kind);
std::uint16_t CardKindOfMedia(std::uint32_t mediaType);
