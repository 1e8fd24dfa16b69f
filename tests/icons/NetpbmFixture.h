#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// netpbm's programs (Debian package netpbm), run without a shell, as an independent maker and
// reader of Palm bitmaps and BMP files.
class CNetpbm {
public:
    // The program's path from PATH, or nothing when it is not installed.
    static std::optional<std::string> Find(const std::string& program);

    // Runs the program with the arguments; its standard output, and fails the test (with the
    // program's error text) when it does not exit with 0.
    static std::string Run(const std::string& program, const std::vector<std::string>& args);
};

// A decoded PNM image (P4, P5 or P6 with maxval up to 255) as 0x00RRGGBB, top row first; greys
// and bits keep the file's scale in maxval.
struct CPnmImage {
    int width = 0;
    int height = 0;
    int maxval = 0;
    bool colour = false;
    std::vector<std::uint32_t> pixels; // grey level (or 0/1 for bits) unless colour

    std::uint32_t At(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
    // Nothing when the bytes are not such an image.
    static std::optional<CPnmImage> Parse(const std::string& bytes);
};
