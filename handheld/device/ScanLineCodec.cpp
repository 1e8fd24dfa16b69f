#include "handheld/device/ScanLineCodec.h"

#include <algorithm>

#include "palm/BigEndian.h"

std::vector<std::uint8_t> ScanLineCompress(std::span<const std::uint8_t> pixels,
                                           std::size_t rowBytes, std::size_t height) {
    std::vector<std::uint8_t> out;
    std::vector<std::uint8_t> previous(rowBytes, 0);
    for (std::size_t row = 0; row < height; ++row) {
        const auto line = pixels.subspan(row * rowBytes, rowBytes);
        for (std::size_t group = 0; group < rowBytes; group += 8) {
            const std::size_t flagAt = out.size();
            out.push_back(0);
            for (std::size_t i = group; i < std::min(group + 8, rowBytes); ++i) {
                if (line[i] != previous[i]) {
                    out[flagAt] |= static_cast<std::uint8_t>(0x80 >> (i - group));
                    out.push_back(line[i]);
                }
            }
        }
        std::copy(line.begin(), line.end(), previous.begin());
    }
    return out;
}

std::vector<std::uint8_t> ScanLineDecompress(std::span<const std::uint8_t> data,
                                             std::size_t rowBytes, std::size_t height) {
    CBigEndianReader in(data, "scan-line compressed bitmap");
    std::vector<std::uint8_t> pixels;
    std::vector<std::uint8_t> line(rowBytes, 0);
    for (std::size_t row = 0; row < height; ++row) {
        for (std::size_t group = 0; group < rowBytes; group += 8) {
            const std::uint8_t flags = in.ReadByte();
            for (std::size_t i = group; i < std::min(group + 8, rowBytes); ++i) {
                if ((flags & (0x80 >> (i - group))) != 0) {
                    line[i] = in.ReadByte();
                }
            }
        }
        pixels.insert(pixels.end(), line.begin(), line.end());
    }
    return pixels;
}
