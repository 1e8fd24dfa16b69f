#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The 280-byte parameter block of the file requests 60003 (move), 60004 (file an installed
// file), 60005 (delete) and 60007 (place an HS Flash install). Big-endian; bytes not listed are
// zero:
//      2  4    device id of the file (its OrvaneDB record id)
//      6  2    storage: 0 RAM, 1 card 1, 2 card 2
//     12  4    folder id
//     24  256  file name or card path, NUL-terminated
struct CFileRequestBlock {
    static constexpr std::size_t kSize = 280;
    static constexpr std::size_t kNameOffset = 24;
    static constexpr std::size_t kNameSize = 256;

    std::uint32_t m_dwDeviceId = 0;
    std::uint16_t m_wStorage = 0;
    std::uint32_t m_dwFolderId = 0;
    std::string m_strName;

    // Whether Build cuts the name, to 255 bytes, to keep its terminator.
    bool NameIsCut() const { return m_strName.size() >= kNameSize; }
    std::vector<std::uint8_t> Build() const;
    // Throws CPalmFileError when the block is not 280 bytes or its name has no terminator.
    static CFileRequestBlock Parse(std::span<const std::uint8_t> block);
};
