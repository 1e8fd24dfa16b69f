#pragma once

#include <cstdint>
#include <span>
#include <vector>

// Palm OS scan-line compression of bitmap rows: for every group of up to 8 bytes of a row, a
// flag byte (most significant bit first) tells which bytes differ from the row above and
// follow in the data; the others repeat the row above. The first row is compared with a row of
// zeros. No size word: the bitmap writer adds it.
std::vector<std::uint8_t> ScanLineCompress(std::span<const std::uint8_t> pixels,
                                           std::size_t rowBytes, std::size_t height);
// Throws CPalmFileError when the data ends early.
std::vector<std::uint8_t> ScanLineDecompress(std::span<const std::uint8_t> data,
                                             std::size_t rowBytes, std::size_t height);
