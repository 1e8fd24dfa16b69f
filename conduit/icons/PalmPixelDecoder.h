#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "conduit/icons/CByteCursor.h"

// Palm OS bitmap compression types.
inline constexpr std::uint8_t kCompressionScanLine = 0;
inline constexpr std::uint8_t kCompressionRle = 1;
inline constexpr std::uint8_t kCompressionPackBits = 2;

// Decompresses rows × rowBytes bytes of pixel rows from the cursor into out, which must hold
// that many bytes. Row by row:
//   scan line: before every group of 8 bytes a flag byte, most significant bit first; a set bit
//     means a new byte follows, a clear bit repeats the byte above (zero above the first row);
//   RLE: pairs of a count and the byte to repeat that many times;
//   PackBits: a signed count c, then the byte to repeat 1 - c times when c < 0, or c + 1
//     literal bytes when c >= 0.
// A run that would pass the end of its row is cut there; the next row starts after the bytes
// the run consumed. Any other type leaves out as it is (zero-filled by the caller). Answers
// false when the compressed data ends before the last row is complete.
bool DecodePalmPixels(std::uint8_t compressionType, CByteCursor& in, std::size_t rowBytes,
                      std::size_t rows, std::span<std::uint8_t> out);
