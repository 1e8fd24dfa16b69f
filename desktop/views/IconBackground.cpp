#include "desktop/views/IconBackground.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "catalog/CDib.h"

namespace {

constexpr std::uint32_t kOpaqueWhite = 0xFFFFFFFF;
constexpr std::uint32_t kClear = 0x00FFFFFF;

} // namespace

CDib WithClearBackground(const CDib& icon) {
    if (icon.IsEmpty()) {
        return icon;
    }
    const std::size_t width = static_cast<std::size_t>(icon.Width());
    const std::size_t height = static_cast<std::size_t>(icon.Height());
    std::vector<std::uint32_t> pixels = icon.Pixels();
    // A flood over the white pixels, 4-connected, from every white pixel of the edge; each
    // pixel is cleared once, when it is first reached.
    std::vector<std::size_t> pending;
    const auto reach = [&](std::size_t x, std::size_t y) {
        std::uint32_t& pixel = pixels[y * width + x];
        if (pixel == kOpaqueWhite) {
            pixel = kClear;
            pending.push_back(y * width + x);
        }
    };
    for (std::size_t x = 0; x < width; ++x) {
        reach(x, 0);
        reach(x, height - 1);
    }
    for (std::size_t y = 0; y < height; ++y) {
        reach(0, y);
        reach(width - 1, y);
    }
    while (!pending.empty()) {
        const std::size_t index = pending.back();
        pending.pop_back();
        const std::size_t x = index % width;
        const std::size_t y = index / width;
        if (x > 0) {
            reach(x - 1, y);
        }
        if (x + 1 < width) {
            reach(x + 1, y);
        }
        if (y > 0) {
            reach(x, y - 1);
        }
        if (y + 1 < height) {
            reach(x, y + 1);
        }
    }
    return CDib(icon.Width(), icon.Height(), std::move(pixels));
}

CDib WithDrawingCentred(const CDib& icon) {
    const int width = icon.Width();
    const int height = icon.Height();
    const std::vector<std::uint32_t>& pixels = icon.Pixels();
    const auto at = [&](int x, int y) {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    };
    int left = width;
    int right = -1;
    int top = height;
    int bottom = -1;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if ((at(x, y) >> 24) != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < 0) {
        return icon; // nothing drawn
    }
    const int dx = (width - (right - left + 1)) / 2 - left;
    const int dy = (height - (bottom - top + 1)) / 2 - top;
    if (dx == 0 && dy == 0) {
        return icon;
    }
    std::vector<std::uint32_t> moved(pixels.size(), kClear);
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            moved[static_cast<std::size_t>(y + dy) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x + dx)] = at(x, y);
        }
    }
    return CDib(width, height, std::move(moved));
}
