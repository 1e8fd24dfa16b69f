#include "conduit/icons/PalmSystemPalette.h"

namespace {

constexpr std::uint32_t Rgb(std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
    return (red << 16) | (green << 8) | blue;
}

std::array<std::uint32_t, 256> MakePalette() {
    std::array<std::uint32_t, 256> palette{}; // entries past the colours stay black
    std::size_t index = 0;
    // The cube comes in two halves: blue steps 0 to 2 first, then 3 to 5, each red-major.
    for (const int firstBlue : {0, 3}) {
        for (int r = 0; r < 6; ++r) {
            for (int b = firstBlue; b < firstBlue + 3; ++b) {
                for (int g = 0; g < 6; ++g) {
                    if (r == 5 && b == 5 && g == 5) {
                        continue; // black comes last
                    }
                    palette[index++] = Rgb(255 - 51 * r, 255 - 51 * g, 255 - 51 * b);
                }
            }
        }
    }
    for (const std::uint32_t grey : {0x11, 0x22, 0x44, 0x55, 0x77, 0x88, 0xAA, 0xBB, 0xDD, 0xEE}) {
        palette[index++] = Rgb(grey, grey, grey);
    }
    for (const std::uint32_t colour :
         {Rgb(192, 192, 192), Rgb(128, 0, 0), Rgb(128, 0, 128), Rgb(0, 128, 0), Rgb(0, 128, 128)}) {
        palette[index++] = colour;
    }
    return palette;
}

} // namespace

const std::array<std::uint32_t, 256>& PalmSystemPalette() {
    static const std::array<std::uint32_t, 256> palette = MakePalette();
    return palette;
}
