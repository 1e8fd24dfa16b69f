#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The 280-byte parameter block of the file requests 60003 (move), 60004 (file an installed
// file), 60005 (delete) and 60007 (place an HS Flash install). Big-endian; bytes not listed are
// zero: 2 device id (4), 6 storage (2), 12 folder id (4), 24 name or card path (256,
// NUL-terminated).
struct CFileRequestBlock {
    static constexpr std::size_t kSize = 280;
    static constexpr std::size_t kNameOffset = 24;
    static constexpr std::size_t kNameSize = 256;

    std::uint32_t m_dwDeviceId = 0;
    std::uint16_t m_wStorage = 0;
    std::uint32_t m_dwFolderId = 0;
    std::string m_strName;

    // Names longer than 255 bytes are cut to keep the terminator.
    std::vector<std::uint8_t> Build() const;
    // Throws CPalmFileError when the block is not 280 bytes or its name has no terminator.
    static CFileRequestBlock Parse(std::span<const std::uint8_t> block);
};
