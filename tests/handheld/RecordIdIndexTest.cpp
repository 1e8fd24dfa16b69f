// Record ids: new ids and lookups cost the same whatever the number of records, and the index
// follows changes made to the record list directly.
#include <gtest/gtest.h>

#include "handheld/pdb/CPalmDatabase.h"

namespace {

std::uint64_t WorkToAddAndFind(std::size_t n) {
    CPalmDatabase db;
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t id = db.AddRecord({}, 0).m_dwUniqueId;
        EXPECT_NE(db.FindRecord(id), nullptr);
    }
    return db.RecordIdsExamined();
}

} // namespace

TEST(RecordIdIndexTest, WorkGrowsLinearlyWithTheRecords) {
    const std::uint64_t small = WorkToAddAndFind(2000);
    const std::uint64_t large = WorkToAddAndFind(20000);
    // Ten times the records: linear work is ten times as much, quadratic a hundred times.
    EXPECT_LT(large, 15 * small) << small << " ids looked at for 2,000, " << large << " for 20,000";
}

TEST(RecordIdIndexTest, FollowsRecordsChangedInTheList) {
    CPalmDatabase db;
    db.m_records.push_back({0, 7, {}});
    db.m_records.push_back({0, 9, {}});
    ASSERT_NE(db.FindRecord(9), nullptr);

    db.m_records.erase(db.m_records.begin()); // positions move
    ASSERT_NE(db.FindRecord(9), nullptr);
    EXPECT_EQ(db.FindRecord(9), &db.m_records[0]);
    EXPECT_EQ(db.FindRecord(7), nullptr);

    db.m_records.back().m_dwUniqueId = 11; // renumbered in place
    db.m_records.push_back({0, 12, {}});
    EXPECT_EQ(db.FindRecord(11), &db.m_records[0]);
    EXPECT_EQ(db.FindRecord(9), nullptr);
    EXPECT_EQ(db.NewUniqueId(), 1u); // the seed starts at 0; 1 is free
    db.m_dwUniqueIdSeed = 10;
    EXPECT_EQ(db.NewUniqueId(), 13u); // 11 and 12 are taken
}

TEST(RecordIdIndexTest, CopyFindsTheCopiedRecords) {
    CPalmDatabase db;
    const std::uint32_t id = db.AddRecord({1}, 0).m_dwUniqueId;
    ASSERT_NE(db.FindRecord(id), nullptr);
    const CPalmDatabase copy = db;
    ASSERT_NE(copy.FindRecord(id), nullptr);
    EXPECT_EQ(copy.FindRecord(id), &copy.m_records[0]);
}
