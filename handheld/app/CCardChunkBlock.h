#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The 32,268-byte parameter block of 60006, one chunk of a file installed onto a card.
// Big-endian: 0 storage (2), 2 folder id (4), 6 last-chunk flag (2), 8 data bytes in this chunk
// (4, at most 32,000), 12 file name (256, NUL-terminated), 268 data (32,000).
struct CCardChunkBlock {
    static constexpr std::size_t kSize = 32268;
    static constexpr std::size_t kNameOffset = 12;
    static constexpr std::size_t kNameSize = 256;
    static constexpr std::size_t kDataOffset = 268;
    static constexpr std::size_t kDataSize = 32000;

    std::uint16_t m_wStorage = 0;
    std::uint32_t m_dwFolderId = 0;
    bool m_bLastChunk = false;
    std::string m_strName;
    std::vector<std::uint8_t> m_data; // at most kDataSize bytes

    std::vector<std::uint8_t> Build() const;
    // Throws CPalmFileError when the block is not 32,268 bytes, the count exceeds 32,000 or the
    // name has no terminator.
    static CCardChunkBlock Parse(std::span<const std::uint8_t> block);
};
