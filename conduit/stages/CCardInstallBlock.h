#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The 32,268-byte parameter block of request 60006, one chunk of a file transferred onto a
// card, big-endian:
//     0  2      storage
//     2  4      folder id
//     6  2      last-chunk flag: 1 on the chunk that completes the file
//     8  4      number of data bytes in this chunk
//    12  256    file name, NUL-terminated
//   268  32000  data
class CCardInstallBlock {
public:
    static constexpr std::size_t kSize = 32268;
    static constexpr std::size_t kChunkSize = 32000;
    static constexpr std::size_t kDataOffset = 268;

    CCardInstallBlock();

    // The fields that stay the same for every chunk of a file; answers whether the name had to
    // be cut to 255 bytes.
    bool SetFile(std::uint16_t storage, std::uint32_t folderId, const std::string& name);
    void SetChunk(std::uint32_t count, bool last);
    std::span<std::uint8_t> Data();
    std::span<const std::uint8_t> Bytes() const { return m_bytes; }

private:
    std::vector<std::uint8_t> m_bytes;
};
