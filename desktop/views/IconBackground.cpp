#include "desktop/views/IconBackground.h"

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
