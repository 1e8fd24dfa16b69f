#include "catalog/CDib.h"

#include <cstddef>

CDib::CDib(int width, int height, std::vector<std::uint32_t> pixels) {
    if (width <= 0 || height <= 0 ||
        pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        return;
    }
    m_width = width;
    m_height = height;
    m_pixels = std::move(pixels);
}

std::uint32_t CDib::PixelAt(int x, int y) const {
    return m_pixels.at(static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) +
                       static_cast<std::size_t>(x));
}
