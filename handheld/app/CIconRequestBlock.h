#pragma once

#include <cstdint>
#include <span>
#include <vector>

// The parameter block of 60008: a count (4) and that many creator codes (4 each), big-endian.
// The desktop sends one creator a request.
struct CIconRequestBlock {
    std::vector<std::uint32_t> m_creators;

    std::vector<std::uint8_t> Build() const;
    // Throws CPalmFileError when the size does not match the count.
    static CIconRequestBlock Parse(std::span<const std::uint8_t> block);
};
