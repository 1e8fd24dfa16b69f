/*
 * Checks how three big-endian parameter blocks are built and parsed: a file request of 280 bytes,
 * a card chunk of 32,268 bytes and an icon request whose length follows from its count. The
 * expected block starts as zeros and gets its fields through Put and PutText. Comparing it whole
 * with Build also proves the gaps and padding zero, and the same bytes then go to Parse for the
 * other direction. Blocks with a wrong length, count or unterminated name must make Parse throw
 * CPalmFileError.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "handheld-interface/CCardChunkBlock.h"
#include "handheld-interface/CFileRequestBlock.h"
#include "handheld-interface/CIconRequestBlock.h"
#include "palm/CPalmFileError.h"

// The remote calls' parameter blocks, each checked against bytes placed by hand at the offsets
// of its layout, so that a codec both sides share cannot drift from the layout unnoticed.

namespace {

using Bytes = std::vector<std::uint8_t>;

// Overwrites bytes in place and does not grow the block, so offset plus length must stay within
// it.
void Put(Bytes& block, std::size_t offset, const Bytes& bytes) {
    std::copy(bytes.begin(), bytes.end(), block.begin() + static_cast<std::ptrdiff_t>(offset));
}

// Writes no NUL; the zeros already in the block end the text.
void PutText(Bytes& block, std::size_t offset, const std::string& text) {
    Put(block, offset, Bytes(text.begin(), text.end()));
}

TEST(FileRequestBlockTest, FieldsStandAtTheirOffsetsAndTheRestIsZero) {
    // The name field takes 256 bytes from offset 24, which makes 280. Bytes 0-1, 8-11 and 16-23
    // are not set here and must come out as zero.
    Bytes expected(280, 0);
    Put(expected, 2, {0x81, 0x02, 0x03, 0x84});  // device id
    Put(expected, 6, {0x00, 0x02});              // storage: card 2
    Put(expected, 12, {0x0A, 0x8B, 0x0C, 0x0D}); // folder id
    PutText(expected, 24, "/PALM/Launcher/Memo.pdb");

    const CFileRequestBlock request{0x81020384, 2, 0x0A8B0C0D, "/PALM/Launcher/Memo.pdb"};
    EXPECT_EQ(request.Build(), expected);
    const CFileRequestBlock parsed = CFileRequestBlock::Parse(expected);
    EXPECT_EQ(parsed.m_dwDeviceId, 0x81020384u);
    EXPECT_EQ(parsed.m_wStorage, 2);
    EXPECT_EQ(parsed.m_dwFolderId, 0x0A8B0C0Du);
    EXPECT_EQ(parsed.m_strName, "/PALM/Launcher/Memo.pdb");
}

TEST(FileRequestBlockTest, NamesKeepTheirTerminatorAndDamagedBlocksAreRefused) {
    const std::string longest(255, 'n');
    EXPECT_FALSE((CFileRequestBlock{0, 0, 0, longest}.NameIsCut()));
    // Of these 257 characters Build keeps the first 255, so parsing gives back the name without
    // "xy".
    CFileRequestBlock overlong{0, 0, 0, longest + "xy"};
    EXPECT_TRUE(overlong.NameIsCut());
    const Bytes block = overlong.Build();
    ASSERT_EQ(block.size(), 280u);
    EXPECT_EQ(block[24 + 254], 'n');
    EXPECT_EQ(block[279], 0) << "the name's NUL is the block's last byte";
    EXPECT_EQ(CFileRequestBlock::Parse(block).m_strName, longest);

    Bytes unterminated(280, 0);
    // The length is right, but the 256-byte name field holds no NUL.
    std::fill(unterminated.begin() + 24, unterminated.end(), 'a');
    for (const Bytes& damaged : {Bytes(279, 0), Bytes(281, 0), Bytes{}, unterminated}) {
        EXPECT_THROW(CFileRequestBlock::Parse(damaged), CPalmFileError) << damaged.size();
    }
}

TEST(CardChunkBlockTest, FieldsStandAtTheirOffsetsAndTheDataIsPaddedWithZeros) {
    // A 12-byte head, 256 bytes of name and 32,000 of data make 32,268, so the data starts at 268.
    Bytes expected(32268, 0);
    Put(expected, 0, {0x00, 0x01});             // storage: card 1
    Put(expected, 2, {0x00, 0x85, 0x00, 0x06}); // folder id
    Put(expected, 6, {0x00, 0x01});             // last chunk
    // This count separates data from padding: Parse returns three bytes, not 32,000.
    Put(expected, 8, {0x00, 0x00, 0x00, 0x03}); // three data bytes
    PutText(expected, 12, "Big Book.pdb");
    Put(expected, 268, {0x09, 0xF8, 0x07});

    const CCardChunkBlock chunk{1, 0x00850006, true, "Big Book.pdb", {0x09, 0xF8, 0x07}};
    EXPECT_EQ(chunk.Build(), expected);
    const CCardChunkBlock parsed = CCardChunkBlock::Parse(expected);
    EXPECT_EQ(parsed.m_wStorage, 1);
    EXPECT_EQ(parsed.m_dwFolderId, 0x00850006u);
    EXPECT_TRUE(parsed.m_bLastChunk);
    EXPECT_EQ(parsed.m_strName, "Big Book.pdb");
    EXPECT_EQ(parsed.m_data, (Bytes{0x09, 0xF8, 0x07}));

    // A full chunk that does not complete its file.
    Bytes full(32268, 0);
    Put(full, 8, {0x00, 0x00, 0x7D, 0x00}); // 32,000
    PutText(full, 12, "x");
    // The data area is filled to its last byte, so no padding remains.
    std::fill(full.begin() + 268, full.end(), 0xAB);
    EXPECT_EQ((CCardChunkBlock{0, 0, false, "x", Bytes(32000, 0xAB)}.Build()), full);
    EXPECT_FALSE(CCardChunkBlock::Parse(full).m_bLastChunk);
    EXPECT_EQ(CCardChunkBlock::Parse(full).m_data.size(), 32000u);
}

TEST(CardChunkBlockTest, DamagedChunksAreRefused) {
    Bytes tooMany(32268, 0);
    // One more than the data area holds, in a block of the right length, so the count itself has
    // to be checked.
    Put(tooMany, 8, {0x00, 0x00, 0x7D, 0x01}); // 32,001
    Bytes unterminated(32268, 0);
    // Only the name field is filled; the count stays 0, so the missing NUL is the sole reason to
    // refuse.
    std::fill(unterminated.begin() + 12, unterminated.begin() + 268, 'a');
    for (const Bytes& damaged : {Bytes(32267, 0), Bytes(32269, 0), tooMany, unterminated}) {
        EXPECT_THROW(CCardChunkBlock::Parse(damaged), CPalmFileError) << damaged.size();
    }
    // 256 characters would fill the field and leave no place for the NUL.
    EXPECT_TRUE((CCardChunkBlock{1, 0, true, std::string(256, 'n'), {}}.NameIsCut()));
}

TEST(IconRequestBlockTest, CountThenCreators) {
    const Bytes expected = {0x00, 0x00, 0x00, 0x01, 'm', 'e', 'm', 'o'};
    EXPECT_EQ((CIconRequestBlock{{0x6D656D6F}}.Build()), expected);
    EXPECT_EQ(CIconRequestBlock::Parse(expected).m_creators,
              std::vector<std::uint32_t>{0x6D656D6F});

    // The second creator has the top bit set in all four bytes, so a byte read as signed would
    // spoil the value.
    const Bytes two = {0, 0, 0, 2, 'a', 'b', 'c', 'd', 0xFF, 0xFE, 0xFD, 0xFC};
    EXPECT_EQ(CIconRequestBlock::Parse(two).m_creators,
              (std::vector<std::uint32_t>{0x61626364, 0xFFFEFDFC}));
    // The length must be exactly 4 + 4 * count, with a count of at least 1. Refused here are an
    // empty block, a count of zero, a creator one byte short, one byte too many, and a huge count
    // with a single creator behind it.
    for (const Bytes& damaged : {Bytes{}, Bytes{0, 0, 0, 0}, Bytes{0, 0, 0, 1, 'a', 'b', 'c'},
                                 Bytes{0, 0, 0, 1, 'a', 'b', 'c', 'd', 'e'},
                                 Bytes{0xFF, 0xFF, 0xFF, 0xFF, 'a', 'b', 'c', 'd'}}) {
        EXPECT_THROW(CIconRequestBlock::Parse(damaged), CPalmFileError) << damaged.size();
    }
}

} // namespace
