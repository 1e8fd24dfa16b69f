#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "handheld-interface/CFolderRecord.h"
#include "handheld-interface/CIconTempRecord.h"
#include "handheld-interface/COrvaneRecord.h"
#include "handheld-interface/CPrefsRecord.h"
#include "palm/CPalmFileError.h"

// The records of the application's four databases, each checked against bytes written out by
// hand from its layout, so that a codec both sides share cannot drift from the layout
// unnoticed. Every number has its top bit set somewhere, to show a byte read as signed.

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Text(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes joined;
    for (const Bytes& part : parts) {
        joined.insert(joined.end(), part.begin(), part.end());
    }
    return joined;
}

// Every way to cut the record short of its layout is refused.
template <class TRecord>
void ExpectEveryCutRefused(const Bytes& record, std::size_t shortest) {
    for (std::size_t length = 0; length < shortest; ++length) {
        EXPECT_THROW(TRecord::Unpack(std::span(record).first(length), "test"), CPalmFileError)
            << length;
    }
}

COrvaneRecord CardFile() {
    COrvaneRecord r;
    r.m_wStorage = 0x0001;
    r.m_dwEntryId = 0x80112233;
    r.m_dwFolderId = 0x00008001;
    r.m_dwDate = 0xC1D2E3F4;
    r.m_dwSize = 0x000186A0;
    r.m_dwCreator = 0x4D656D6F; // 'Memo'
    r.m_dwType = 0x44415441;    // 'DATA'
    r.m_wAttributes = 0x8008;
    r.m_dwAux = 0x00000090;
    r.m_wAux = 0x8001;
    r.m_strName = "Memo Pad";
    r.m_strPath = "/PALM/Launcher/two\nlines.pdb";
    return r;
}

const Bytes kCardFileBytes = Join({
    {0x00, 0x01},             //  0 storage
    {0x80, 0x11, 0x22, 0x33}, //  2 entry id
    {0x00, 0x00, 0x80, 0x01}, //  6 folder id
    {0xC1, 0xD2, 0xE3, 0xF4}, // 10 date
    {0x00, 0x01, 0x86, 0xA0}, // 14 size
    {'M', 'e', 'm', 'o'},     // 18 creator
    {'D', 'A', 'T', 'A'},     // 22 type
    {0x80, 0x08},             // 26 attributes
    {0x00, 0x00, 0x00, 0x90}, // 28 aux
    {0x80, 0x01},             // 32 aux
    Text("Memo Pad"),
    Bytes(24, 0), // 34 name, NUL-padded to 32
    Bytes(16, 0), // 66 reserved
    Text("/PALM/Launcher/two\nlines.pdb"),
    Bytes{0x00}, // 82 path
});

TEST(OrvaneRecordTest, FieldsInTheirOrderAndWidths) {
    EXPECT_EQ(CardFile().Pack(), kCardFileBytes);
    EXPECT_EQ(COrvaneRecord::Unpack(kCardFileBytes, "test"), CardFile());

    // A RAM database: empty path; a name of exactly 32 bytes has no terminator.
    COrvaneRecord ram = CardFile();
    ram.m_wStorage = 0;
    ram.m_strName = std::string(32, 'n');
    ram.m_strPath.clear();
    Bytes ramBytes(kCardFileBytes.begin(), kCardFileBytes.begin() + 82);
    ramBytes[1] = 0x00;
    std::fill(ramBytes.begin() + 34, ramBytes.begin() + 66, 'n');
    ramBytes.push_back(0x00);
    EXPECT_EQ(ram.Pack(), ramBytes);
    EXPECT_EQ(COrvaneRecord::Unpack(ramBytes, "test"), ram);
    EXPECT_FALSE(ram.NameIsCut());
}

TEST(OrvaneRecordTest, ReservedBytesAreIgnoredAndOverlongNamesCut) {
    Bytes stray = kCardFileBytes;
    std::fill(stray.begin() + 66, stray.begin() + 82, 0xEE);
    stray.push_back('x'); // past the path's NUL
    EXPECT_EQ(COrvaneRecord::Unpack(stray, "test"), CardFile());

    COrvaneRecord longName = CardFile();
    longName.m_strName = std::string(40, 'r');
    EXPECT_TRUE(longName.NameIsCut());
    const Bytes packed = longName.Pack();
    EXPECT_EQ(std::string(packed.begin() + 34, packed.begin() + 66), std::string(32, 'r'));
    EXPECT_EQ(packed[66], 0x00);
}

TEST(OrvaneRecordTest, RecordsCutShortOrWithoutThePathsEndAreRefused) {
    ExpectEveryCutRefused<COrvaneRecord>(kCardFileBytes, kCardFileBytes.size());
    try {
        COrvaneRecord::Unpack(std::span(kCardFileBytes).first(40), "OrvaneDB: record 0000003C");
        ADD_FAILURE();
    } catch (const CPalmFileError& error) {
        EXPECT_NE(std::string(error.what()).find("OrvaneDB: record 0000003C"), std::string::npos);
    }
}

TEST(FolderRecordTest, FieldsInTheirOrderAndWidths) {
    const CFolderRecord folder{0x80000007, 0x00000003, 0x0000FF08, 0x80000002,
                               0x8001,     0x85,       1,          "Old\nGames"};
    const Bytes expected = Join({
        {0x80, 0x00, 0x00, 0x07}, //  0 folder id
        {0x00, 0x00, 0x00, 0x03}, //  4 parent id
        {0x00, 0x00, 0xFF, 0x08}, //  8 next id
        {0x80, 0x00, 0x00, 0x02}, // 12 previous id
        {0x80, 0x01},             // 16 depth
        {0x85},                   // 18 aux
        {0x01},                   // 19 has children
        Text("Old\nGames"),
        {0x00}, // 20 name
    });
    EXPECT_EQ(folder.Pack(), expected);
    EXPECT_EQ(CFolderRecord::Unpack(expected, "test"), folder);
    ExpectEveryCutRefused<CFolderRecord>(expected, expected.size());

    const CFolderRecord unnamed{1, 0, 0, 0, 0, 0, 0, ""};
    EXPECT_EQ(unnamed.Pack(), Join({{0, 0, 0, 1}, Bytes(16, 0), {0x00}}));
}

TEST(PrefsRecordTest, SeventyBytesInTheirOrder) {
    CPrefsRecord prefs;
    prefs.m_dwRamTotalKb = 0x00004000;
    prefs.m_dwRamFreeKb = 0x00003E80;
    prefs.m_dwCard1TotalKb = 0x80002000;
    prefs.m_dwCard1FreeKb = 0x00001F00;
    prefs.m_dwCard2TotalKb = 0;
    prefs.m_dwCard2FreeKb = 0;
    prefs.m_wCard1Kind = 0x0004;
    prefs.m_wCard2Kind = 0xFFFF;
    for (std::size_t i = 0; i < 20; ++i) {
        prefs.m_block1[i] = static_cast<std::uint8_t>(0x80 + i);
        prefs.m_block2[i] = static_cast<std::uint8_t>(i);
    }
    Bytes block1, block2;
    for (std::uint8_t i = 0; i < 20; ++i) {
        block1.push_back(static_cast<std::uint8_t>(0x80 + i));
        block2.push_back(i);
    }
    const Bytes expected = Join({
        {'D', 'I'},               //  0 signature
        {0x00, 0x00, 0x40, 0x00}, //  2 RAM total
        {0x00, 0x00, 0x3E, 0x80}, //  6 RAM free
        {0x80, 0x00, 0x20, 0x00}, // 10 card 1 total
        {0x00, 0x00, 0x1F, 0x00}, // 14 card 1 free
        Bytes(8, 0),              // 18 card 2 total, 22 card 2 free
        {0x00, 0x04},             // 26 card 1 kind: HS Flash
        {0xFF, 0xFF},             // 28 card 2 kind: none
        block1,                   // 30
        block2,                   // 50
    });
    ASSERT_EQ(expected.size(), 70u);
    EXPECT_EQ(prefs.Pack(), expected);
    EXPECT_EQ(CPrefsRecord::Unpack(expected, "test"), prefs);
    EXPECT_TRUE(prefs.IsSigned());

    Bytes longer = expected;
    longer.push_back(0xEE);
    EXPECT_EQ(CPrefsRecord::Unpack(longer, "test"), prefs);
    Bytes unsigned_ = expected;
    unsigned_[1] = 'X';
    EXPECT_FALSE(CPrefsRecord::Unpack(unsigned_, "test").IsSigned());
    ExpectEveryCutRefused<CPrefsRecord>(expected, 70);
}

TEST(IconTempRecordTest, CreatorSizeNameThenTheFamilyToTheEnd) {
    const CIconTempRecord large{
        0x54734832, CIconTempRecord::kLarge, "Sheet\nPro", {0x00, 0x16, 0xFF}};
    const Bytes expected = Join({
        {'T', 's', 'H', '2'},     // 0 creator
        {0x00, 0x00, 0x00, 0x01}, // 4 icon size: large
        Text("Sheet\nPro"),
        {0x00},             // 8 name
        {0x00, 0x16, 0xFF}, //   the bitmap family
    });
    EXPECT_EQ(large.Pack(), expected);
    const CIconTempRecord read = CIconTempRecord::Unpack(expected, "test");
    EXPECT_EQ(read.m_dwCreator, 0x54734832u);
    EXPECT_TRUE(read.IsLarge());
    EXPECT_EQ(read.m_strIconName, "Sheet\nPro");
    EXPECT_EQ(read.m_bitmapFamily, (Bytes{0x00, 0x16, 0xFF}));

    // Size 0 is small, any other large; the family may be empty.
    for (const std::uint32_t size : {0u, 2u, 0x80000000u}) {
        const Bytes record =
            Join({{'a', 'b', 'c', 'd'},
                  {static_cast<std::uint8_t>(size >> 24), 0, 0, static_cast<std::uint8_t>(size)},
                  {'n', 0x00}});
        const CIconTempRecord icon = CIconTempRecord::Unpack(record, "test");
        EXPECT_EQ(icon.IsLarge(), size != 0) << size;
        EXPECT_TRUE(icon.m_bitmapFamily.empty());
    }
    // Cut anywhere before the name's NUL.
    ExpectEveryCutRefused<CIconTempRecord>(expected, 18);
}

} // namespace
