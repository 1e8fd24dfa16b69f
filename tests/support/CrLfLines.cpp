#include "tests/support/CrLfLines.h"

#include <gtest/gtest.h>

#include "tests/support/TempDir.h"

std::vector<std::string> ReadCrLfLines(const std::string& path) {
    const std::vector<std::uint8_t> bytes = ReadBytes(path);
    const std::string text(bytes.begin(), bytes.end());
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
        lines.push_back(text.substr(start, end - start));
    }
    EXPECT_EQ(start, text.size()) << path << ": the last line has no CR LF";
    return lines;
}
