// The catalog's indexes of record ids and entry ids: lookups and installs whose work grows
// linearly over a batch, and answers that stay those of a walk of the groups as entries are
// filed, taken out, renumbered and updated.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "catalog/CFileCatalog.h"
#include "catalog/PcId.h"
#include "tests/support/LinearWork.h"
#include "tests/support/TempDir.h"

namespace {

std::unique_ptr<CFileEntry> Entry(const std::string& name, std::uint32_t deviceId,
                                  std::uint32_t folderId = 0) {
    auto entry = std::make_unique<CFileEntry>();
    entry->m_strName = name;
    entry->m_dwDeviceId = deviceId;
    entry->m_dwFolderId = folderId;
    entry->m_dwEntryId = deviceId;
    return entry;
}

// n entries with record ids and entry ids 1 to n, in `folders` folders, filled in one go (filing
// them one by one would insert most in the middle of their groups).
void Fill(CFileCatalog& catalog, std::size_t n, std::uint32_t folders) {
    for (std::uint32_t id = 1; id <= n; ++id) {
        catalog.AppendEntryCopy(*Entry("file" + std::to_string(id), id, id % folders));
    }
    catalog.FinishAppending();
}

// What a HotSync does with n records the handheld changed: each found by its id and given new
// contents, every other one renumbered, every third deleted.
std::uint64_t VisitsToApplyChanges(std::size_t n) {
    CFileCatalog catalog("/nonexistent");
    Fill(catalog, n, 7);
    for (std::uint32_t id = 1; id <= n; ++id) {
        CFileEntry* entry = catalog.FindByDeviceId(id);
        EXPECT_NE(entry, nullptr);
        CFileEntry changed = *entry;
        changed.m_dwSize = id;
        catalog.Update(*entry, changed);
        if (id % 2 == 0) {
            catalog.SetDeviceId(*entry, id + 1000000);
        }
        if (id % 3 == 0) {
            catalog.RemoveByDeviceId(entry->m_dwDeviceId);
        }
    }
    return catalog.DeviceIdVisits();
}

// Installs of n / 100 files into a catalog of n entries (which their caller would save).
std::uint64_t VisitsToInstall(std::size_t n) {
    CFileCatalog catalog("/nonexistent");
    Fill(catalog, n, 1);
    for (std::size_t i = 0; i < n / 100; ++i) {
        EXPECT_NE(catalog.AddInstalledEntry(0, 0, 0, 0, 0, 0, 0, 0, 0, "new", "/pc/new"), nullptr);
    }
    return catalog.EntryIdVisits();
}

} // namespace

TEST(CatalogIndexesTest, RecordLookupsOfABatchGrowLinearly) {
    ExpectLinearWork(VisitsToApplyChanges, "entries looked at");
}

TEST(CatalogIndexesTest, InstallsOfABatchGatherTheTakenIdsOnce) {
    ExpectLinearWork(VisitsToInstall, "ids gathered");
}

TEST(CatalogIndexesTest, LookupsFollowEveryChangeAndFindTheFirstOfSharedIds) {
    CTempDir dir;
    CFileCatalog catalog(dir.Path());
    CFileEntry* a = catalog.InsertIntoFolder(Entry("a", 5, 1));
    CFileEntry* twinLater = catalog.InsertIntoFolder(Entry("twin", 9, 2));
    CFileEntry* twinFirst = catalog.InsertIntoFolder(Entry("twin", 9, 1));
    ASSERT_EQ(catalog.FindByDeviceId(5), a); // the index is made here

    EXPECT_EQ(catalog.FindByDeviceId(9), twinFirst); // folder 1's group came first
    catalog.RemoveFromFolder(twinFirst);
    EXPECT_EQ(catalog.FindByDeviceId(9), twinLater);

    catalog.SetDeviceId(*a, 6);
    EXPECT_EQ(catalog.FindByDeviceId(5), nullptr);
    EXPECT_EQ(catalog.FindByDeviceId(6), a);
    CFileEntry renumbered = *a;
    renumbered.m_dwDeviceId = 7;
    catalog.Update(*a, renumbered);
    EXPECT_EQ(catalog.FindByDeviceId(7), a);
    EXPECT_EQ(catalog.FindByDeviceId(6), nullptr);

    CFileEntry scratch; // not the catalog's: renumbering it leaves the index alone
    catalog.SetDeviceId(scratch, 7);
    EXPECT_EQ(catalog.FindByDeviceId(7), a);

    catalog.Refile(3, a);
    catalog.MarkDeleted(a);
    EXPECT_EQ(catalog.FindByDeviceId(7), nullptr); // the delete list is not searched
    catalog.SetDeviceId(*catalog.DeleteListAt(0), 8);
    EXPECT_EQ(catalog.FindByDeviceId(8), nullptr);
    catalog.InsertIntoFolder(catalog.TakeFromDeleteList(0));
    EXPECT_EQ(catalog.FindByDeviceId(8), a);
}

TEST(CatalogIndexesTest, InstalledIdsAvoidIdsTakenAfterTheFirstInstall) {
    CFileCatalog catalog("/nonexistent");
    std::uint32_t next = 0;
    const std::uint32_t draws[] = {3, 4, 4, 5, 3, 6};
    SetPcIdGeneratorForTesting([&] { return draws[next++ % 6]; });
    CFileEntry* x = catalog.AddInstalledEntry(0, 0, 0, 0, 0, 0, 0, 0, 0, "x", "/x");
    ASSERT_EQ(x->m_dwEntryId, 3u);
    catalog.InsertIntoFolder(Entry("four", 4)); // entry id 4
    CFileEntry update = *x;
    update.m_dwEntryId = 5; // x takes 5 and gives 3 back
    catalog.Update(*x, update);
    EXPECT_EQ(catalog.AddInstalledEntry(0, 0, 0, 0, 0, 0, 0, 0, 0, "y", "/y")->m_dwEntryId, 3u);
    EXPECT_EQ(catalog.AddInstalledEntry(0, 0, 0, 0, 0, 0, 0, 0, 0, "z", "/z")->m_dwEntryId, 6u);
    SetPcIdGeneratorForTesting({});
}
