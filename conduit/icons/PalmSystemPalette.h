#pragma once

#include <array>
#include <cstdint>

// The Palm OS 8-bit system palette as 0x00RRGGBB: a 6 × 6 × 6 colour cube without black
// (entries 0 to 214, lightest first), ten greys, five further colours, then black.
const std::array<std::uint32_t, 256>& PalmSystemPalette();
