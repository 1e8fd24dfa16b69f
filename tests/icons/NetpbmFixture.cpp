#include "tests/icons/NetpbmFixture.h"

#include <cctype>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

#include "tests/support/RunCommand.h"

std::optional<std::string> CNetpbm::Find(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream folders(path != nullptr ? path : "/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        const std::string candidate = (folder.empty() ? "." : folder) + "/" + program;
        if (::access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    return std::nullopt;
}

std::string CNetpbm::Run(const std::string& program, const std::vector<std::string>& args) {
    const auto path = Find(program);
    if (!path) {
        ADD_FAILURE() << program << " is not installed (tools/bootstrap installs netpbm)";
        return {};
    }
    const CommandResult result = RunCommand(*path, args);
    EXPECT_EQ(result.exitCode, 0) << program << ": " << result.err;
    return result.out;
}

namespace {

// Reads the next number of a PNM header, skipping blanks and comments.
std::optional<int> HeaderNumber(const std::string& bytes, std::size_t& at) {
    while (at < bytes.size() &&
           (std::isspace(static_cast<unsigned char>(bytes[at])) || bytes[at] == '#')) {
        if (bytes[at] == '#') {
            while (at < bytes.size() && bytes[at] != '\n') {
                ++at;
            }
        } else {
            ++at;
        }
    }
    int value = 0;
    const std::size_t start = at;
    while (at < bytes.size() && std::isdigit(static_cast<unsigned char>(bytes[at]))) {
        value = value * 10 + (bytes[at++] - '0');
        if (value > 1 << 16) {
            return std::nullopt;
        }
    }
    return at > start ? std::optional<int>(value) : std::nullopt;
}

} // namespace

std::optional<CPnmImage> CPnmImage::Parse(const std::string& bytes) {
    if (bytes.size() < 2 || bytes[0] != 'P' || bytes[1] < '4' || bytes[1] > '6') {
        return std::nullopt;
    }
    const char kind = bytes[1];
    std::size_t at = 2;
    CPnmImage image;
    const auto width = HeaderNumber(bytes, at);
    const auto height = HeaderNumber(bytes, at);
    const auto maxval = kind == '4' ? std::optional<int>(1) : HeaderNumber(bytes, at);
    if (!width || !height || !maxval || *maxval > 255 || at >= bytes.size()) {
        return std::nullopt;
    }
    ++at; // the single blank before the raster
    image.width = *width;
    image.height = *height;
    image.maxval = *maxval;
    image.colour = kind == '6';
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const std::size_t rowBytes = kind == '4'   ? (static_cast<std::size_t>(image.width) + 7) / 8
                                 : kind == '5' ? static_cast<std::size_t>(image.width)
                                               : static_cast<std::size_t>(image.width) * 3;
    if (bytes.size() - at < rowBytes * static_cast<std::size_t>(image.height)) {
        return std::nullopt;
    }
    for (int y = 0; y < image.height; ++y) {
        const std::size_t row = at + static_cast<std::size_t>(y) * rowBytes;
        for (int x = 0; x < image.width; ++x) {
            const auto ux = static_cast<std::size_t>(x);
            if (kind == '4') {
                image.pixels.push_back((byte(row + ux / 8) >> (7 - ux % 8)) & 1);
            } else if (kind == '5') {
                image.pixels.push_back(byte(row + ux));
            } else {
                image.pixels.push_back((byte(row + 3 * ux) << 16) | (byte(row + 3 * ux + 1) << 8) |
                                       byte(row + 3 * ux + 2));
            }
        }
    }
    return image;
}
