#pragma once

#include <cstdint>
#include <string>

// Expansion-card kinds as the handheld reports them and the settings record keeps them.
inline constexpr std::uint16_t kCardKindNone = 0xFFFF; // no card in the slot
inline constexpr std::uint16_t kCardKindSd = 1;
inline constexpr std::uint16_t kCardKindMemoryStick = 2;
inline constexpr std::uint16_t kCardKindCompactFlash = 3;
// Installations onto an HS Flash card follow the rules for RAM.
inline constexpr std::uint16_t kCardKindHsFlash = 4;

// The name of a card kind: "SD Card", "Memory Stick", "CompactFlash", "HS Flash", and "Unknown"
// for every other value, kCardKindNone included; callers that show a slot use CardDisplayName.
std::string GetCardKindName(std::uint16_t kind);

// Whether the slot holds a card: a kind that is negative as a signed 16-bit number means none.
bool IsCardPresent(std::uint16_t kind);

// The name a slot is shown and stored under: "No Card" when it is empty, else its kind's name.
std::string CardDisplayName(std::uint16_t kind);
