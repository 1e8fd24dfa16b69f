#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

// The 280-byte parameter block of the file requests 60003, 60004, 60005 and 60007, big-endian;
// bytes not listed are zero:
//     2  4    device id of the entry (its OrvaneDB record id)
//     6  2    storage: 0 RAM, 1 card 1, 2 card 2
//    12  4    folder id
//    24  256  file name or path, NUL-terminated
inline constexpr std::size_t kFileRequestBlockSize = 280;
inline constexpr std::size_t kRequestNameSize = 256;

struct FileRequest {
    std::uint32_t deviceId = 0;
    std::uint16_t storage = 0;
    std::uint32_t folderId = 0;
    std::string name;
};

using FileRequestBlock = std::array<std::uint8_t, kFileRequestBlockSize>;

// The block for a request. A name longer than 255 bytes is cut to keep its NUL; `nameCut`
// tells.
FileRequestBlock MakeFileRequestBlock(const FileRequest& request, bool& nameCut);

// Copies the name into a NUL-terminated field of kRequestNameSize bytes at `field`, cut to
// 255 bytes; answers whether it was cut.
bool StoreRequestName(std::uint8_t* field, const std::string& name);
