// OrvaneDB as the application keeps it: filing and moving files reads each record once, however
// many files the catalog holds, and still keeps one record per file.
#include <gtest/gtest.h>

#include <string>

#include "handheld/app/COrvaneCatalog.h"
#include "handheld/device/CRamStore.h"
#include "tests/support/LinearWork.h"
#include "tests/support/TempDir.h"

namespace {

COrvaneRecord CardFile(const std::string& path) {
    COrvaneRecord file;
    file.m_wStorage = 1;
    file.m_strName = path.substr(path.rfind('/') + 1);
    file.m_strPath = path;
    return file;
}

// n files added, each then refiled and moved to another card path, as a batch of requests does.
std::uint64_t DecodesToAddAndMove(std::size_t n) {
    const CTempDir dir;
    const CRamStore ram(dir.Path());
    COrvaneCatalog catalog(ram);
    for (std::size_t i = 0; i < n; ++i) {
        catalog.Add(CardFile("/f/" + std::to_string(i)));
    }
    for (const auto& [id, file] : catalog.Live()) {
        COrvaneRecord moved = *catalog.Get(id);
        moved.m_dwFolderId = 3;
        moved.m_strPath = "/g/" + file.m_strName;
        catalog.Put(id, moved);
    }
    return catalog.RecordsDecoded();
}

} // namespace

TEST(OrvaneCatalogScaleTest, RequestsReadEachRecordOnce) {
    ExpectLinearWork(DecodesToAddAndMove, "records decoded");
}

TEST(OrvaneCatalogScaleTest, OneRecordPerFileAsRecordsChangeTheirFile) {
    const CTempDir dir;
    const CRamStore ram(dir.Path());
    COrvaneCatalog catalog(ram);
    const std::uint32_t a = *catalog.Add(CardFile("/a"));
    const std::uint32_t b = *catalog.Add(CardFile("/b"));
    catalog.Put(b, CardFile("/c")); // b leaves /b for /c
    EXPECT_EQ(catalog.FindFile(1, "/b"), std::nullopt);
    EXPECT_EQ(catalog.FindFile(1, "/c"), b);

    catalog.Put(a, CardFile("/c")); // a takes /c: b, the other record of /c, goes
    EXPECT_EQ(catalog.FindFile(1, "/c"), a);
    EXPECT_EQ(catalog.Get(b), std::nullopt);
    EXPECT_EQ(catalog.FindFile(1, "/a"), std::nullopt);

    // By file name alone: the first record in order, and none once the file moves into RAM.
    const std::uint32_t d = *catalog.Add(CardFile("/d/c"));
    EXPECT_EQ(catalog.FindCardFileNamed(1, "c"), a);
    COrvaneRecord inRam = CardFile("/c");
    inRam.m_wStorage = 0;
    catalog.Put(a, inRam);
    EXPECT_EQ(catalog.FindCardFileNamed(1, "c"), d);
    EXPECT_EQ(catalog.FindCardFileNamed(2, "c"), std::nullopt);

    const std::string longName(40, 'n'); // cut to fit the record: known by the cut name
    COrvaneRecord ramFile;
    ramFile.m_strName = longName;
    const std::uint32_t r = *catalog.Add(ramFile);
    const std::string cut = catalog.Get(r)->m_strName;
    EXPECT_EQ(catalog.FindFile(0, longName), std::nullopt);
    EXPECT_EQ(catalog.FindFile(0, cut), r);
    catalog.MarkDeleted(r);
    EXPECT_EQ(catalog.FindFile(0, cut), std::nullopt);
}

// OrvaneDB holds 65,535 records at most: a rescan keeps the files it knows and leaves out the
// new ones beyond the limit, and a file added to a full catalog finds no record either.
TEST(OrvaneCatalogScaleTest, AFullCatalogKeepsItsFilesAndLeavesNewOnesOut) {
    const CTempDir dir;
    const CRamStore ram(dir.Path());
    COrvaneCatalog catalog(ram);
    std::vector<COrvaneRecord> found;
    for (std::size_t i = 0; i < kPalmEntryMax - 1; ++i) {
        found.push_back(CardFile("/b/" + std::to_string(i)));
    }
    EXPECT_TRUE(catalog.Reconcile(found).empty());
    // Two new files that sort before the known ones: the second finds no room.
    found.insert(found.begin(), {CardFile("/a/1"), CardFile("/a/2")});
    const std::vector<COrvaneRecord> leftOut = catalog.Reconcile(found);
    ASSERT_EQ(leftOut.size(), 1u);
    EXPECT_EQ(leftOut.front().m_strPath, "/a/2");
    EXPECT_TRUE(catalog.FindFile(1, "/a/1").has_value());
    EXPECT_TRUE(catalog.FindFile(1, "/b/0").has_value());
    EXPECT_FALSE(catalog.HasRoom());
    EXPECT_FALSE(catalog.Add(CardFile("/c")).has_value());
    catalog.Save(); // the database file takes what it holds
    EXPECT_EQ(COrvaneCatalog(ram).Live().size(), kPalmEntryMax);
}
