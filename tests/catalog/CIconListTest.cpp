#include "catalog/CIconList.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <utility>

#include "catalog/Archive.h"
#include "catalog/IconListDatFormat.h"
#include "palm/FourCharCode.h"
#include "tests/catalog/BmpFixture.h"
#include "tests/support/ByteBuilder.h"
#include "tests/support/TempDir.h"

namespace {

using Items = std::vector<std::pair<std::uint32_t, std::string>>;

std::vector<std::uint8_t> IconListBytes(const Items& items,
                                        const std::string& stored = "iconList.dat") {
    CByteBuilder b;
    b.Str(stored).U32(1).U32(static_cast<std::uint32_t>(items.size()));
    for (const auto& [creator, name] : items) {
        b.U32(creator).Str(name);
    }
    return b.Bytes();
}

// A one-bit bitmap, black where the row's bits are set: the form the conduit writes.
std::vector<std::uint8_t> OneBitBmp(int side) {
    BmpSpec spec;
    spec.width = side;
    spec.height = side;
    spec.palette = {0xFFFFFF, 0x000000};
    spec.rows.assign(static_cast<std::size_t>(side),
                     std::vector<std::uint8_t>(static_cast<std::size_t>(side / 8), 0x80));
    return BmpBytes(spec);
}

Items IterationOrder(CIconList& list) {
    Items seen;
    std::uint32_t creator = 0;
    for (auto bitmap = list.GetFirstBitmap(kIconSmall, creator); bitmap;
         bitmap = list.GetNextBitmap(creator)) {
        seen.emplace_back(creator, list.Find(creator)->m_strName);
    }
    return seen;
}

class CIconListTest : public ::testing::Test {
protected:
    void TearDown() override { ReleaseIconList(); }

    std::string ListPath() const { return m_dir.File("iconList.dat"); }

    CTempDir m_dir;
};

TEST_F(CIconListTest, MissingFileGivesAnEmptyListAndReleaseWritesCountZero) {
    CIconList* list = GetIconList(m_dir.Path());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(IconList(), list);
    EXPECT_EQ(list->Count(), 0u);
    EXPECT_FALSE(list->Contains(PalmCode("memo")));
    std::uint32_t creator = 0;
    EXPECT_FALSE(list->GetFirstBitmap(kIconLarge, creator));
    EXPECT_FALSE(list->GetBitmap(kIconSmall, PalmCode("memo")));

    CTempDir other;
    EXPECT_EQ(GetIconList(other.Path()), list); // an open list is returned unchanged
    ReleaseIconList();
    EXPECT_EQ(IconList(), nullptr);
    EXPECT_EQ(ReadBytes(ListPath()), IconListBytes({}));
    EXPECT_FALSE(std::filesystem::exists(other.File("iconList.dat")));
}

TEST_F(CIconListTest, AddingACreatorTwiceKeepsOneItemWithTheSecondName) {
    CIconList list(m_dir.Path());
    list.Add(PalmCode("memo"), "Memo Pad");
    list.Add(PalmCode("date"), "Date Book");
    list.Add(PalmCode("memo"), "Memos");
    EXPECT_EQ(list.Count(), 2u);
    EXPECT_TRUE(list.Contains(PalmCode("memo")));
    EXPECT_EQ(list.Find(PalmCode("memo"))->m_strName, "Memos");
    ASSERT_TRUE(list.Save());
    const CIconList again(m_dir.Path());
    EXPECT_EQ(again.Count(), 2u);
    EXPECT_EQ(again.Find(PalmCode("memo"))->m_strName, "Memos");
}

TEST_F(CIconListTest, BucketsFollowTheCreatorDividedBySixteen) {
    const std::uint32_t memo = PalmCode("memo"); // 0x6D656D6F
    EXPECT_EQ(CIconList::BucketOf(memo), 10u);
    EXPECT_EQ(CIconList::BucketOf(memo & ~0xFu), 10u);   // same sixteen
    EXPECT_EQ(CIconList::BucketOf(memo + 16), 11u);      // the next sixteen, the next bucket
    EXPECT_EQ(CIconList::BucketOf(memo + 16 * 17), 10u); // round the table
    EXPECT_EQ(CIconList::BucketOf(5), 0u);
    EXPECT_EQ(CIconList::BucketOf(16), 1u);
}

TEST_F(CIconListTest, IterationAndFileGoBucketByBucketMostRecentFirst) {
    CIconList list(m_dir.Path());
    list.Add(16, "b1");          // bucket 1
    list.Add(5, "a-old");        // bucket 0
    list.Add(5 + 16 * 17, "a2"); // bucket 0, added later
    list.Add(15, "a-new");       // bucket 0, added last
    list.Add(5, "a-renamed");    // keeps its place
    const Items expected{{15, "a-new"}, {5 + 16 * 17, "a2"}, {5, "a-renamed"}, {16, "b1"}};
    EXPECT_EQ(IterationOrder(list), expected);
    ASSERT_TRUE(list.Save());
    EXPECT_EQ(ReadBytes(ListPath()), IconListBytes(expected));
}

TEST_F(CIconListTest, LoadingAddsEveryItemAndKeepsTheStoredFileName) {
    WriteBytes(ListPath(), IconListBytes({{PalmCode("memo"), "Old"},
                                          {PalmCode("addr"), "Address"},
                                          {PalmCode("memo"), "New"}},
                                         "ICONS"));
    CIconList list(m_dir.Path());
    EXPECT_EQ(list.Count(), 2u);
    EXPECT_EQ(list.Find(PalmCode("memo"))->m_strName, "New");
    EXPECT_EQ(list.StoredFileName(), "ICONS");
    ASSERT_TRUE(list.Save());
    const auto bytes = ReadBytes(ListPath());
    EXPECT_EQ(std::string(bytes.begin() + 1, bytes.begin() + 6), "ICONS");
}

TEST_F(CIconListTest, DamagedFileThrowsNamingItAndOpensNoList) {
    const auto full = IconListBytes({{PalmCode("memo"), "Memo Pad"}, {PalmCode("addr"), "Addr"}});
    std::vector<std::vector<std::uint8_t>> damaged;
    for (std::size_t length = 0; length < full.size(); ++length) {
        damaged.emplace_back(full.begin(), full.begin() + length);
    }
    auto inflated = full;
    inflated[17] = 3; // count 3 with two items
    damaged.push_back(inflated);
    for (const auto& bytes : damaged) {
        SCOPED_TRACE(bytes.size());
        WriteBytes(ListPath(), bytes);
        try {
            GetIconList(m_dir.Path());
            ADD_FAILURE() << "expected an archive error";
        } catch (const CArchiveException& error) {
            EXPECT_NE(std::string(error.what()).find(ListPath()), std::string::npos);
        }
        EXPECT_EQ(IconList(), nullptr);
        ReleaseIconList();
        EXPECT_EQ(ReadBytes(ListPath()), bytes);
    }
}

TEST_F(CIconListTest, BitmapsLoadFromTheirFilesAndMissingOnesAreEmpty) {
    CIconList list(m_dir.Path());
    list.Add(PalmCode("memo"), "Memo Pad");
    list.Add(PalmCode("addr"), "Address");
    WriteBytes(m_dir.File("Memo Pad_S.bmp"), OneBitBmp(16));
    WriteBytes(m_dir.File("Memo Pad_L.bmp"), OneBitBmp(32));

    const auto small = list.GetBitmap(kIconSmall, PalmCode("memo"));
    ASSERT_TRUE(small);
    EXPECT_EQ(small->Width(), 16);
    EXPECT_EQ(small->PixelAt(0, 0), 0xFF000000u);
    EXPECT_EQ(small->PixelAt(1, 0), 0xFFFFFFFFu);
    EXPECT_EQ(list.GetBitmap(kIconLarge, PalmCode("memo"))->Height(), 32);

    const auto missing = list.GetBitmap(kIconLarge, PalmCode("addr"));
    ASSERT_TRUE(missing); // a bitmap object, holding no image
    EXPECT_TRUE(missing->IsEmpty());
    EXPECT_FALSE(list.GetBitmap(kIconLarge, PalmCode("date")));

    std::vector<std::pair<std::uint32_t, int>> widths;
    std::uint32_t creator = 0;
    for (auto bitmap = list.GetFirstBitmap(kIconLarge, creator); bitmap;
         bitmap = list.GetNextBitmap(creator)) {
        widths.emplace_back(creator, bitmap->Width());
    }
    std::sort(widths.begin(), widths.end());
    EXPECT_EQ(widths, (std::vector<std::pair<std::uint32_t, int>>{{PalmCode("addr"), 0},
                                                                  {PalmCode("memo"), 32}}));
}

TEST_F(CIconListTest, UnsafeNamesNeverReachFilesOutsideTheFolder) {
    // The user folder sits inside the temporary folder, beside bitmaps an unsafe name could
    // otherwise reach.
    const std::string folder = m_dir.File("user");
    std::filesystem::create_directories(folder + "/sub");
    WriteBytes(m_dir.File("outside_S.bmp"), OneBitBmp(16));
    WriteBytes(folder + "/sub/inner_S.bmp", OneBitBmp(16));
    WriteBytes(folder + "/_S.bmp", OneBitBmp(16));
    const std::string names[] = {"../outside", "sub/inner", "", std::string("x\0y", 3), "a\nb"};
    CIconList list(folder);
    std::uint32_t creator = 1;
    for (const std::string& name : names) {
        list.Add(creator, name);
        const auto bitmap = list.GetBitmap(kIconSmall, creator++);
        ASSERT_TRUE(bitmap);
        EXPECT_TRUE(bitmap->IsEmpty()) << name;
    }
}

} // namespace
