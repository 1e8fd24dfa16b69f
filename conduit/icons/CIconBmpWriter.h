#pragma once

#include <cstdint>
#include <vector>

#include "conduit/icons/CBitmapWorkArea.h"

// Makes the Windows BMP file of an icon from a parsed member: a square canvas of 16 pixels
// (small icon) or 32 (large), 1, 4 or 8 bits per pixel through a fixed palette, bottom row
// first, 54-byte header.
//
// 2-bit members become 1-bit (pixel values 0 and 1 light, 2 and 3 dark) with the palette
// black, white; 1-bit members keep white, black; 4-bit members show values 0 to 7 white and
// 8 to 15 black; 8-bit members use the Palm OS system palette. Transparent pixels become the
// palette's white. The member's top-left corner is the canvas's; what lies beyond its width or
// height is white, and a member larger than the canvas is cut at its right and bottom edges.
class CIconBmpWriter {
public:
    static constexpr int kSmallCanvas = 16;
    static constexpr int kLargeCanvas = 32;
    static constexpr std::uint32_t kHeaderSize = 54;

    // The file's bytes; empty for a member of 16 bits per pixel, which has no palette form, or
    // one whose rows exceed the work area.
    static std::vector<std::uint8_t> Write(const CBitmapWorkArea& member, bool large);
};
