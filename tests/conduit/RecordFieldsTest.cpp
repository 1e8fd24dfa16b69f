/*
 * Checks how record fields are written to and read from a handheld record buffer, and how line
 * ends change on the way. A block describes a plain byte vector; CRecordWriter appends to it and
 * advances its dataSize, while CRecordReader consumes it up to dataSize. Neither reports trouble
 * at the call itself: running out of data, overflowing and cutting a text are remembered in flags
 * that the tests query afterwards.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "conduit/engine/CRecordReader.h"
#include "conduit/engine/CRecordWriter.h"
#include "palm/LineEnds.h"

namespace {

// The block only points into the vector, so the vector must outlive it and must not be resized.
// Writers start with a dataSize of 0; readers get the number of valid bytes, which may be less
// than the buffer holds.
SyncRecordBlock BlockOver(std::vector<std::uint8_t>& buffer, std::uint32_t dataSize) {
    SyncRecordBlock block;
    block.buffer = buffer.data();
    block.bufferCapacity = static_cast<std::uint16_t>(buffer.size());
    block.dataSize = dataSize;
    return block;
}

TEST(RecordFieldsTest, WritersAppendBigEndianAndCountTheBytes) {
    std::vector<std::uint8_t> buffer(64, 0xEE);
    SyncRecordBlock block = BlockOver(buffer, 0);
    CRecordWriter out(block);
    out.WriteLong(0x01020304);
    out.WriteWord(0xAABBCCDD); // only the low 16 bits
    out.WriteByte(0x7F);
    const std::array<std::uint8_t, 2> raw = {9, 8};
    out.WriteBytes(raw);
    out.WriteText("A\r\nB");
    out.WriteText("");
    // 4 + 2 + 1 + 2 bytes, then A, LF, B and NUL, then the lone NUL of the empty text: 14 in all.
    const std::vector<std::uint8_t> expected = {1, 2, 3,   4,    0xCC, 0xDD, 0x7F,
                                                9, 8, 'A', '\n', 'B',  0,    0};
    EXPECT_EQ(block.dataSize, expected.size());
    EXPECT_EQ(std::vector<std::uint8_t>(buffer.begin(), buffer.begin() + 14), expected);
    EXPECT_FALSE(out.Overflowed());
}

TEST(RecordFieldsTest, ReadersTurnLfIntoCrLfAndMovePastTheNul) {
    std::vector<std::uint8_t> buffer = {0x80, 0, 0, 1, 0xFF, 0xFE, 'A', '\n', 'B', 0, 'C', 0};
    const SyncRecordBlock block = BlockOver(buffer, static_cast<std::uint32_t>(buffer.size()));
    CRecordReader in(block);
    // The values have their top bit set, so a sign extension while the bytes are put together
    // would show.
    EXPECT_EQ(in.ReadLong(), 0x80000001u);
    EXPECT_EQ(in.ReadWord(), 0xFFFEu);
    EXPECT_EQ(in.ReadText(), "A\r\nB");
    EXPECT_EQ(in.ReadText(), "C");
    // The last NUL is also the last byte, and using up a record exactly is not short; only the
    // next read is.
    EXPECT_FALSE(in.IsShort());
    in.ReadByte();
    EXPECT_TRUE(in.IsShort());
}

TEST(RecordFieldsTest, PaddedTextFieldsHoldUpTo32BytesWithoutOverrun) {
    const struct {
        std::string name;
        std::string stored;
        bool cut;
    } cases[] = {{"Memo", "Memo", false},
                 {std::string(32, 'x'), std::string(32, 'x'), false},
                 {std::string(33, 'y'), std::string(32, 'y'), true}};
    for (const auto& c : cases) {
        // The buffer is 8 bytes longer than the field and filled with 0xEE, so a write past byte
        // 31 is visible. A name of exactly 32 characters fills the field without a NUL.
        std::vector<std::uint8_t> buffer(40, 0xEE);
        SyncRecordBlock block = BlockOver(buffer, 0);
        CRecordWriter out(block);
        out.WritePaddedText(c.name, 32);
        EXPECT_EQ(block.dataSize, 32u);
        EXPECT_EQ(out.WasTextCut(), c.cut);
        EXPECT_EQ(buffer[32], 0xEE) << "nothing written past the field";
        CRecordReader in(block);
        EXPECT_EQ(in.ReadPaddedText(32), c.stored);
    }
}

TEST(RecordFieldsTest, ShortRecordsAndFullBuffersAreCaught) {
    std::vector<std::uint8_t> buffer = {1, 2, 3};
    const SyncRecordBlock shortBlock = BlockOver(buffer, 3);
    CRecordReader in(shortBlock);
    // Three bytes cannot make a long: the result is 0, not a value built from part of the data.
    EXPECT_EQ(in.ReadLong(), 0u);
    EXPECT_TRUE(in.IsShort());

    const SyncRecordBlock noText = BlockOver(buffer, 0);
    CRecordReader empty(noText);
    EXPECT_EQ(empty.ReadText(), "");
    EXPECT_TRUE(empty.IsShort()) << "a text needs at least its NUL";

    std::vector<std::uint8_t> small(6, 0);
    SyncRecordBlock block = BlockOver(small, 0);
    CRecordWriter out(block);
    out.WriteLong(1);
    // Only 2 of the 6 bytes are left, so the second long is refused whole and dataSize stays at 4.
    // The text after it still uses those 2 bytes, for one character and its NUL.
    out.WriteLong(2);
    EXPECT_TRUE(out.Overflowed());
    EXPECT_EQ(block.dataSize, 4u);
    out.WriteText("long text");
    EXPECT_TRUE(out.WasTextCut());
    EXPECT_EQ(block.dataSize, 6u);
    EXPECT_EQ(small[5], 0) << "a cut text keeps its NUL";
}

TEST(RecordFieldsTest, HandheldTextLongerThanTheScratchIsCutAtALineEnd) {
    // The line feed grows to CR LF on reading, which would make 8192 characters before the four
    // letters that follow.
    std::string text(8190, 'a');
    text += "\nbbbb";
    std::vector<std::uint8_t> buffer(text.begin(), text.end());
    buffer.push_back(0);
    const SyncRecordBlock block = BlockOver(buffer, static_cast<std::uint32_t>(buffer.size()));
    CRecordReader in(block);
    const std::string read = in.ReadText();
    EXPECT_TRUE(in.WasTextCut());
    EXPECT_LE(read.size(), CRecordReader::kTextScratchSize - 1);
    EXPECT_TRUE(read == std::string(8190, 'a')) << "CR LF does not fit, and is not split";
    // A cut text is not a short record: the data was complete, only the scratch was too small.
    EXPECT_FALSE(in.IsShort());
}

TEST(RecordFieldsTest, TextWithoutNulEndsWithTheRecord) {
    // The X lies in the buffer but past the record's 3 bytes, so it must not appear in the text.
    std::vector<std::uint8_t> buffer = {'a', 'b', 'c', 'X'};
    const SyncRecordBlock block = BlockOver(buffer, 3);
    CRecordReader in(block);
    EXPECT_EQ(in.ReadText(), "abc");
}

TEST(RecordFieldsTest, LineEndConversions) {
    // Starts as true so that the first conversion has to clear it.
    bool cut = true;
    EXPECT_EQ(ToHandheldLineEnds("A\r\nB\r"), "A\nB");
    EXPECT_EQ(FromHandheldLineEnds("A\nB", 100, cut), "A\r\nB");
    EXPECT_FALSE(cut);
    EXPECT_EQ(FromHandheldLineEnds("ABC", 2, cut), "AB");
    EXPECT_TRUE(cut);
}

} // namespace
