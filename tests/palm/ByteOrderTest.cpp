#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "palm/BigEndian.h"
#include "palm/CPalmFileError.h"
#include "palm/LittleEndian.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Values with the top bit set in every byte that carries one: a shift done on a promoted,
// signed byte shows up in them.
constexpr std::uint8_t kByte = 0x81;
constexpr std::uint16_t kWord = 0xFE82;
constexpr std::uint32_t kDword = 0xFDB38483;

template <class TWriter>
Bytes Written() {
    TWriter writer;
    writer.WriteByte(kByte);
    writer.WriteWord(kWord);
    writer.WriteDword(kDword);
    return writer.Take();
}

template <class TReader>
void ExpectReadBack(const Bytes& bytes) {
    TReader reader(bytes, "fields");
    EXPECT_EQ(reader.ReadByte(), kByte);
    EXPECT_EQ(reader.ReadWord(), kWord);
    EXPECT_EQ(reader.ReadDword(), kDword);
    EXPECT_EQ(reader.Remaining(), 0u);
}

TEST(ByteOrderTest, EachOrderWritesItsBytesAndReadsThemBack) {
    const Bytes big = {0x81, 0xFE, 0x82, 0xFD, 0xB3, 0x84, 0x83};
    const Bytes little = {0x81, 0x82, 0xFE, 0x83, 0x84, 0xB3, 0xFD};
    EXPECT_EQ(Written<CBigEndianWriter>(), big);
    EXPECT_EQ(Written<CLittleEndianWriter>(), little);
    ExpectReadBack<CBigEndianReader>(big);
    ExpectReadBack<CLittleEndianReader>(little);

    std::uint8_t at[4] = {};
    StoreBe32(at, kDword);
    EXPECT_EQ(LoadBe32(at), kDword);
    EXPECT_EQ(LoadLe32(at), 0x8384B3FDu);
    StoreLe16(at, kWord);
    EXPECT_EQ(LoadLe16(at), kWord);
    EXPECT_EQ(LoadBe16(at), 0x82FEu);
}

// A read that does not fit throws, naming the source, the field and where it began; the
// handheld tools show these messages as they are.
TEST(ByteOrderTest, ATruncatedFieldFailsWithItsPlace) {
    struct Case {
        Bytes bytes;
        std::function<void(CBigEndianReader&)> read;
        std::string message;
    };
    const Case cases[] = {
        {{},
         [](CBigEndianReader& r) { r.ReadByte(); },
         "record: ends inside a byte field at byte 0"},
        {{1, 2, 3},
         [](CBigEndianReader& r) {
             r.ReadByte();
             r.ReadWord();
             r.ReadWord();
         },
         "record: ends inside a 16-bit field at byte 3"},
        {{1, 2, 3},
         [](CBigEndianReader& r) { r.ReadDword(); },
         "record: ends inside a 32-bit field at byte 0"},
        {{1, 2},
         [](CBigEndianReader& r) { r.ReadBytes(3); },
         "record: ends inside a block of bytes at byte 0"},
        {{'a', 'b'},
         [](CBigEndianReader& r) { r.ReadText(); },
         "record: text at byte 0 has no terminating NUL"},
        {{1, 2},
         [](CBigEndianReader& r) { r.Seek(3); },
         "record: position 3 is beyond the end (2 bytes)"},
    };
    for (const Case& c : cases) {
        CBigEndianReader reader(c.bytes, "record");
        try {
            c.read(reader);
            ADD_FAILURE() << "no error for: " << c.message;
        } catch (const CPalmFileError& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
    }

    const Bytes three = {1, 2, 3};
    CLittleEndianReader little(three, "file");
    little.ReadWord();
    EXPECT_THROW(little.ReadWord(), CPalmFileError);
    EXPECT_EQ(little.Position(), 2u) << "a failed read takes nothing";
}

} // namespace
