#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "catalog/CEntryBatch.h"
#include "catalog/CFileEntry.h"

namespace {

std::vector<std::unique_ptr<CFileEntry>> MakeNamed(CEntryBatch& batch, int count) {
    std::vector<std::unique_ptr<CFileEntry>> entries;
    for (int i = 0; i < count; ++i) {
        entries.push_back(batch.Make());
        entries.back()->m_strName =
            "Entry with a name too long for the string itself " + std::to_string(i);
        entries.back()->m_dwSize = static_cast<std::uint32_t>(i);
    }
    return entries;
}

TEST(CEntryBatchTest, EntriesStartAtTheirDefaults) {
    CEntryBatch batch(2);
    const auto entry = batch.Make();
    EXPECT_EQ(entry->m_dwDeviceId, 0u);
    EXPECT_EQ(entry->m_dwFlags, 0u);
    EXPECT_TRUE(entry->m_strName.empty());
    EXPECT_TRUE(entry->m_strPath.empty());
}

// Entries may be made beyond the batch's room, outlive it and go in any order; made singly,
// copied and destroyed they behave as any other entry.
TEST(CEntryBatchTest, EntriesOutliveTheirBatchAndGoInAnyOrder) {
    for (const int made : {0, 3, 5, 8}) {
        std::vector<std::unique_ptr<CFileEntry>> entries;
        {
            CEntryBatch batch(5);
            entries = MakeNamed(batch, made);
        }
        for (int i = 0; i < made; ++i) {
            EXPECT_EQ(entries[static_cast<std::size_t>(i)]->m_dwSize, std::uint32_t(i));
        }
        for (std::size_t i = 0; i < entries.size(); i += 2) {
            entries[i].reset();
        }
        auto single = std::make_unique<CFileEntry>();
        if (made > 1) {
            single->CopyFrom(*entries[1]);
        }
        entries.clear();
        EXPECT_EQ(single->m_dwSize, made > 1 ? 1u : 0u);
    }
}

} // namespace
