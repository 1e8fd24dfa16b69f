#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The 32,268-byte parameter block of request 60006, one chunk of a file installed onto a card.
// Big-endian; the data field's bytes beyond the count are zero:
//      0  2      storage: 1 card 1, 2 card 2
//      2  4      folder id
//      6  2      last-chunk flag: 1 on the chunk that completes the file, else 0
//      8  4      number of data bytes in this chunk, at most 32,000
//     12  256    file name, NUL-terminated
//    268  32000  data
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
    std::vector<std::uint8_t> m_data; // at most kDataSize bytes; Build sends no more

    // Whether Build cuts the name, to 255 bytes, to keep its terminator.
    bool NameIsCut() const { return m_strName.size() >= kNameSize; }
    std::vector<std::uint8_t> Build() const;
    // Throws CPalmFileError when the block is not 32,268 bytes, the count exceeds 32,000 or the
    // name has no terminator.
    static CCardChunkBlock Parse(std::span<const std::uint8_t> block);
};
