#include "conduit/icons/PalmPixelDecoder.h"

#include <algorithm>
#include <vector>

namespace {

bool DecodeScanLine(CByteCursor& in, std::size_t rowBytes, std::size_t rows,
                    std::span<std::uint8_t> out) {
    std::vector<std::uint8_t> row(rowBytes, 0);
    for (std::size_t y = 0; y < rows; ++y) {
        for (std::size_t group = 0; group < rowBytes; group += 8) {
            std::uint8_t changed = 0;
            if (!in.ReadByte(changed)) {
                return false;
            }
            const std::size_t end = std::min(group + 8, rowBytes);
            for (std::size_t x = group; x < end; ++x) {
                if ((changed & (0x80 >> (x - group))) != 0 && !in.ReadByte(row[x])) {
                    return false;
                }
            }
        }
        std::copy(row.begin(), row.end(), out.begin() + static_cast<std::ptrdiff_t>(y * rowBytes));
    }
    return true;
}

// Puts up to count copies of value into the row from x on; answers the new x.
std::size_t FillRun(std::span<std::uint8_t> row, std::size_t x, std::size_t count,
                    std::uint8_t value) {
    const std::size_t n = std::min(count, row.size() - x);
    std::fill_n(row.begin() + static_cast<std::ptrdiff_t>(x), n, value);
    return x + n;
}

bool DecodeRleRow(CByteCursor& in, std::span<std::uint8_t> row) {
    std::size_t x = 0;
    while (x < row.size()) {
        std::uint8_t count = 0;
        std::uint8_t value = 0;
        if (!in.ReadByte(count) || !in.ReadByte(value)) {
            return false;
        }
        x = FillRun(row, x, count, value);
    }
    return true;
}

bool DecodePackBitsRow(CByteCursor& in, std::span<std::uint8_t> row) {
    std::size_t x = 0;
    while (x < row.size()) {
        std::uint8_t countByte = 0;
        if (!in.ReadByte(countByte)) {
            return false;
        }
        const int count = static_cast<std::int8_t>(countByte);
        if (count < 0) {
            std::uint8_t value = 0;
            if (!in.ReadByte(value)) {
                return false;
            }
            x = FillRun(row, x, static_cast<std::size_t>(1 - count), value);
            continue;
        }
        const auto literal = in.Take(static_cast<std::size_t>(count) + 1);
        if (!literal) {
            return false;
        }
        const std::size_t n = std::min(literal->size(), row.size() - x);
        std::copy_n(literal->begin(), n, row.begin() + static_cast<std::ptrdiff_t>(x));
        x += n;
    }
    return true;
}

} // namespace

bool DecodePalmPixels(std::uint8_t compressionType, CByteCursor& in, std::size_t rowBytes,
                      std::size_t rows, std::span<std::uint8_t> out) {
    if (compressionType == kCompressionScanLine) {
        return DecodeScanLine(in, rowBytes, rows, out);
    }
    if (compressionType != kCompressionRle && compressionType != kCompressionPackBits) {
        return true;
    }
    for (std::size_t y = 0; y < rows; ++y) {
        const auto row = out.subspan(y * rowBytes, rowBytes);
        const bool decoded =
            compressionType == kCompressionRle ? DecodeRleRow(in, row) : DecodePackBitsRow(in, row);
        if (!decoded) {
            return false;
        }
    }
    return true;
}
