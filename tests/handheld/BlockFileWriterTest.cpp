#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "handheld/device/CBlockFileWriter.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TempDir.h"

namespace {

std::vector<std::uint8_t> Pattern(std::size_t size) {
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
    }
    return bytes;
}

std::vector<std::uint8_t> FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Whatever the pieces, the file holds exactly their bytes in order: pieces smaller than a
// block, straddling blocks, filling one exactly, larger than several, and empty ones.
TEST(BlockFileWriterTest, FileHoldsThePiecesInOrder) {
    constexpr std::size_t kBlock = CBlockFileWriter::kBlockSize;
    const std::vector<std::vector<std::size_t>> shapes = {
        {},
        {0},
        {1},
        {32000, 32000, 32000, 32000, 32000, 32000, 32000, 32000, 32000, 1234},
        {kBlock},
        {kBlock - 1, 1, kBlock + 1, 0, 5},
        {3 * kBlock + 17},
    };
    const CTempDir dir;
    for (const auto& shape : shapes) {
        std::size_t total = 0;
        for (std::size_t size : shape) {
            total += size;
        }
        const std::vector<std::uint8_t> content = Pattern(total);
        CBlockFileWriter writer;
        ASSERT_TRUE(writer.Open(dir.File("out.bin")));
        std::size_t at = 0;
        for (std::size_t size : shape) {
            ASSERT_TRUE(writer.Append(std::span(content).subspan(at, size)));
            at += size;
        }
        ASSERT_TRUE(writer.Close());
        EXPECT_EQ(FileBytes(dir.File("out.bin")), content) << total << " bytes";
    }
}

TEST(BlockFileWriterTest, FailuresAreAnswered) {
    const CTempDir dir;
    CBlockFileWriter writer;
    EXPECT_FALSE(writer.Open(dir.File("no/such/folder/out.bin")));
    EXPECT_FALSE(writer.Close());

    const std::vector<std::uint8_t> content = Pattern(CBlockFileWriter::kBlockSize + 10);
    const CFileSizeLimit full(1000);
    ASSERT_TRUE(writer.Open(dir.File("big.bin")));
    EXPECT_FALSE(writer.Append(content)); // a whole block is written, and refused
    ASSERT_TRUE(writer.Open(dir.File("small.bin")));
    EXPECT_TRUE(writer.Append(std::span(content).first(2000))); // held, not yet written
    EXPECT_FALSE(writer.Close());
}

} // namespace
