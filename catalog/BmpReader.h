#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "catalog/CDib.h"

// Reads Windows BMP files: a 14-byte file header and an information header of 40 bytes or
// more (the later, larger forms are read for their first fields and the colour masks), with
// 1, 4 or 8 bits per pixel through a palette, 16 bits (5-5-5), 24 or 32 bits, uncompressed
// or with colour masks for 16 and 32 bits; rows bottom-up or top-down.
//
// Every offset and size is checked against the bytes given. Anything that is not such a
// bitmap, is cut short or is larger than kBmpMaxSide on a side gives an empty bitmap.
inline constexpr int kBmpMaxSide = 4096;

CDib ReadBmp(std::span<const std::uint8_t> bytes);

// The bitmap in the file; an empty bitmap when the file is missing, unreadable, too large to
// be a bitmap of at most kBmpMaxSide on a side, or not a bitmap the reader understands.
CDib LoadBmpFile(const std::string& path);
