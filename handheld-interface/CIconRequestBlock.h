#pragma once

#include <cstdint>
#include <span>
#include <vector>

// The parameter block of request 60008, big-endian: a count (4), then that many creator codes
// (4 each). The conduit asks for one creator a request.
struct CIconRequestBlock {
    std::vector<std::uint32_t> m_creators;

    std::vector<std::uint8_t> Build() const;
    // Throws CPalmFileError when the count is 0 or the size does not match it.
    static CIconRequestBlock Parse(std::span<const std::uint8_t> block);
};
