#pragma once

#include <cstdint>
#include <vector>

// A device-independent bitmap held in memory: width × height pixels as 32-bit 0xAARRGGBB
// values (the form of QImage::Format_ARGB32), top row first. An empty bitmap holds no image;
// it stands for an icon whose file is missing or unreadable, and callers use it as it is.
class CDib {
public:
    CDib() = default;
    // The pixel count must be width × height; anything else gives an empty bitmap.
    CDib(int width, int height, std::vector<std::uint32_t> pixels);

    bool IsEmpty() const { return m_pixels.empty(); }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // The pixel in column x of row y, counted from the top; x and y must lie inside.
    std::uint32_t PixelAt(int x, int y) const;
    const std::vector<std::uint32_t>& Pixels() const { return m_pixels; }

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint32_t> m_pixels;
};
