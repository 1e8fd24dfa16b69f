#include "catalog/CFileCatalog.h"

#include <gtest/gtest.h>
#include <random>

#include "catalog/ExchangeSort.h"
#include "catalog/TextCompare.h"
#include "palm/FourCharCode.h"

namespace {

// A catalog built in memory, entry by entry.
class CatalogListingTest : public ::testing::Test {
protected:
    CFileEntry& Add(const std::string& name, std::uint32_t folder = 0, std::uint16_t storage = 0,
                    const char* type = "DATA", std::uint32_t size = 0) {
        CFileEntry entry;
        entry.m_strName = name;
        entry.m_dwFolderId = folder;
        entry.m_wStorage = storage;
        entry.m_dwType = PalmCodeFromText(type);
        entry.m_dwSize = size;
        return *m_catalog.InsertIntoFolder(std::make_unique<CFileEntry>(entry));
    }
    static CListFilter Filter(int kind, int storage = 3, std::uint32_t folder = 0,
                              int showHidden = 1) {
        CListFilter filter;
        filter.m_nKind = kind;
        filter.m_nStorage = storage;
        filter.m_dwFolderId = folder;
        filter.m_bShowHidden = showHidden;
        return filter;
    }
    std::vector<std::string> Rows(const CListFilter& filter) {
        std::vector<std::string> names;
        const int count = m_catalog.CountVisible(filter);
        for (int row = 0; row < count; ++row) {
            const CFileEntry* entry = m_catalog.GetVisibleAt(filter, row);
            names.push_back(entry != nullptr ? entry->m_strName : "<none>");
        }
        return names;
    }
    std::vector<std::string> Group(std::uint32_t folder) { return Rows(Filter(0, 3, folder, 1)); }

    CFileCatalog m_catalog{"/nonexistent/"};
};

TEST_F(CatalogListingTest, MatchesAppliesStorageKindAndHiddenInTurn) {
    CFileEntry app;
    app.m_dwType = PalmCode("appl");
    app.m_wStorage = 2;
    EXPECT_TRUE(CFileCatalog::Matches(Filter(1, 2), app));
    EXPECT_FALSE(CFileCatalog::Matches(Filter(1, 1), app));
    EXPECT_FALSE(CFileCatalog::Matches(Filter(0, 5), app));
    EXPECT_FALSE(CFileCatalog::Matches(Filter(8), app));
    EXPECT_FALSE(CFileCatalog::Matches(Filter(10), app));
    EXPECT_FALSE(CFileCatalog::Matches(Filter(11), app));
    EXPECT_TRUE(CFileCatalog::Matches(Filter(9), app));
    app.m_wAttributes = 0x0100;
    EXPECT_FALSE(CFileCatalog::Matches(Filter(1, 3, 0, 0), app));
    EXPECT_TRUE(CFileCatalog::Matches(Filter(1, 3, 0, 1), app));
}

TEST_F(CatalogListingTest, FolderRowsComeFromTheCacheAndForwardSearch) {
    // Matches (RAM) at positions 1, 4 and 6 of the group.
    const char* names[] = {"a0", "a1", "a2", "a3", "a4", "a5", "a6", "a7"};
    for (int i = 0; i < 8; ++i) {
        Add(names[i], 3, (i == 1 || i == 4 || i == 6) ? 0 : 1);
    }
    const CListFilter ram = Filter(0, 0, 3);
    m_catalog.ResetListing();
    EXPECT_EQ(m_catalog.CountVisible(ram), 3);
    EXPECT_EQ(m_catalog.GetVisibleAt(ram, 0)->m_strName, "a1");
    EXPECT_EQ(m_catalog.GetVisibleAt(ram, 1)->m_strName, "a4");
    EXPECT_EQ(m_catalog.GetVisibleAt(ram, 2)->m_strName, "a6");
    EXPECT_EQ(m_catalog.GetVisibleAt(ram, 1)->m_strName, "a4");
    EXPECT_EQ(m_catalog.GetVisibleAt(ram, 3), nullptr);
    m_catalog.ResetListing();
    EXPECT_EQ(m_catalog.GetVisibleAt(ram, 2)->m_strName, "a6");
    EXPECT_EQ(m_catalog.GetVisibleAt(ram, 0)->m_strName, "a1");
    EXPECT_EQ(m_catalog.GetVisibleAt(ram, 1)->m_strName, "a4");
    EXPECT_EQ(m_catalog.GetVisibleAt(ram, 8), nullptr);
    EXPECT_EQ(m_catalog.GetVisibleAt(ram, -1), nullptr);
    EXPECT_EQ(m_catalog.GetVisibleAt(Filter(0, 0, 77), 0), nullptr);
    EXPECT_EQ(m_catalog.CountVisible(Filter(0, 0, 77)), 0);
}

TEST_F(CatalogListingTest, CategoriesListAllFoldersInNameOrder) {
    Add("Zap", 1, 0, "appl");
    Add("memo", 2, 0, "DATA");
    Add("alpha", 2, 1, "appl");
    Add("Alpha", 1, 0, "appl");
    const CListFilter apps = Filter(1);
    m_catalog.BuildFilteredList(apps);
    EXPECT_EQ(Rows(apps), (std::vector<std::string>{"Alpha", "alpha", "Zap"}));
    EXPECT_EQ(m_catalog.GetVisibleAt(apps, 3), nullptr);
    const CListFilter other = Filter(8);
    m_catalog.BuildFilteredList(other);
    EXPECT_EQ(Rows(other), std::vector<std::string>{"memo"});
    m_catalog.BuildFilteredList(Filter(10));
    EXPECT_EQ(m_catalog.CountVisible(Filter(10)), 0);
}

TEST_F(CatalogListingTest, SortByNameInBothDirections) {
    Add("apple", 0, 0, "DATA", 1);
    Add("Zebra", 0, 0, "DATA", 2);
    Add("Apple", 0, 0, "DATA", 3);
    const CListFilter all = Filter(0);
    for (int direction : {0, 1}) {
        m_catalog.SortVisible(all, 0, kSortSize); // ascending sizes: apple, Zebra, Apple
        EXPECT_EQ(Group(0), (std::vector<std::string>{"apple", "Zebra", "Apple"}));
        m_catalog.SortVisible(all, direction, kSortName);
        const std::vector<std::string> expected =
            direction == 0 ? std::vector<std::string>{"Zebra", "apple", "Apple"}
                           : std::vector<std::string>{"Apple", "apple", "Zebra"};
        EXPECT_EQ(Group(0), expected);
    }
}

TEST_F(CatalogListingTest, ExchangeSortTiesFollowTheSwaps) {
    // From apple, Zebra, Apple: direction 0 gives Zebra, apple, Apple; direction 1 Apple, apple,
    // Zebra.
    const std::vector<std::int64_t> keys = {0, 1, 0}; // apple, Zebra, Apple as name ranks
    EXPECT_EQ(ExchangeSortOrder(keys, 0), (std::vector<std::size_t>{1, 0, 2}));
    EXPECT_EQ(ExchangeSortOrder(keys, 1), (std::vector<std::size_t>{2, 0, 1}));
}

TEST_F(CatalogListingTest, SortBySizeAndStorageFilteredFolder) {
    Add("a", 5, 0, "DATA", 300);
    Add("b", 5, 1, "DATA", 100);
    Add("c", 5, 0, "DATA", 200);
    Add("d", 5, 2, "DATA", 50);
    Add("e", 5, 0, "DATA", 100);
    m_catalog.SortVisible(Filter(0, 3, 5), 0, kSortSize);
    EXPECT_EQ(Group(5), (std::vector<std::string>{"d", "b", "e", "c", "a"}));
    // RAM only: card entries go to the end in their previous order, RAM entries are sorted.
    m_catalog.SortVisible(Filter(0, 0, 5), 1, kSortSize);
    EXPECT_EQ(Group(5), (std::vector<std::string>{"a", "c", "e", "d", "b"}));
    EXPECT_EQ(Rows(Filter(0, 0, 5)), (std::vector<std::string>{"a", "c", "e"}));
    m_catalog.SortVisible(Filter(0, 0, 99), 0, kSortSize); // no group: nothing happens
}

TEST_F(CatalogListingTest, ShortWaysOfTheExchangeSortMatchTheLiteralOne) {
    std::mt19937 random(12345);
    for (int round = 0; round < 400; ++round) {
        const int n = 1 + static_cast<int>(random() % 12);
        const int spread = 1 + static_cast<int>(random() % 20); // small spreads give ties
        std::vector<std::int64_t> keys(n);
        for (auto& key : keys) {
            key = static_cast<std::int64_t>(random() % spread);
        }
        for (int direction : {0, 1}) {
            EXPECT_EQ(ExchangeSortOrder(keys, direction),
                      ExchangeSortOrderLiteral(keys, direction));
        }
    }
}

TEST_F(CatalogListingTest, FilteredListEqualsInsertionOneByOne) {
    std::mt19937 random(7);
    const char* names[] = {"a", "A", "b", "B", "_x", "[y", "c"};
    for (int i = 0; i < 200; ++i) {
        Add(names[random() % 7], random() % 5, 0, "appl");
    }
    // What inserting each visited entry before the first greater name gives.
    std::vector<const CFileEntry*> expected;
    for (CFileEntry* e = m_catalog.GetFirst(); e != nullptr; e = m_catalog.GetNext()) {
        auto at = std::find_if(expected.begin(), expected.end(), [&](const CFileEntry* x) {
            return CompareNoCase(x->m_strName, e->m_strName) > 0;
        });
        expected.insert(at, e);
    }
    const CListFilter apps = Filter(1);
    m_catalog.BuildFilteredList(apps);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(m_catalog.GetVisibleAt(apps, static_cast<int>(i)), expected[i]);
    }
}

} // namespace
