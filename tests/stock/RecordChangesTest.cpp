// The record-by-record writes that bring a database the handheld holds to a new version, and
// the versions that only a whole rewrite makes.

#include "hotsync/stock/RecordChanges.h"

#include <gtest/gtest.h>

#include <functional>

#include "palm/FourCharCode.h"

namespace {

// Builds a fresh, identical database on each call, so a test can alter one copy and compare it
// with another. Ids run from 1 to 4 and double as the data byte, so an index is one less than its
// id: m_records[1] is id 2.
CPalmDatabase Catalog() {
    CPalmDatabase db;
    db.m_strName = "OrvaneDB";
    db.m_dwType = PalmCode("DATA");
    db.m_dwCreator = PalmCode("OVRQ");
    db.m_appInfo = {1, 2};
    for (std::uint32_t id = 1; id <= 4; ++id) {
        db.m_records.push_back({0, id, {static_cast<std::uint8_t>(id)}});
    }
    return db;
}

struct SChangeCase {
    const char* label;
    std::function<void(CPalmDatabase&)> change;
    bool bWhole;                        // only a whole rewrite makes it
    // Cases with bWhole set leave the id lists empty, since the test returns before comparing
    // them.
    std::vector<std::uint32_t> written; // ids
    std::vector<std::uint32_t> deleted;
    bool bAppBlock = false;
};

void PrintTo(const SChangeCase& test, std::ostream* out) {
    *out << test.label;
}

const SChangeCase kCases[] = {
    {"nothing changed", [](CPalmDatabase&) {}, false, {}, {}},
    {"a record's data", [](CPalmDatabase& db) { db.m_records[1].m_data = {9}; }, false, {2}, {}},
    {"a record marked deleted",
     [](CPalmDatabase& db) { db.m_records[2].m_bAttributes = PalmRecAttr::kDeleted; },
     false,
     {3},
     {}},
    {"a record gone, one added at the end",
     [](CPalmDatabase& db) {
         // Ids 1, 2, 3, 4 become 2, 3, 4, 7. The kept records hold their order and the new one
         // trails, so one delete and one write are enough.
         db.m_records.erase(db.m_records.begin());
         db.m_records.push_back({PalmRecAttr::kDirty, 7, {7}});
     },
     false,
     {7},
     {1}},
    {"the application block, written last",
     [](CPalmDatabase& db) { db.m_appInfo = {3}; },
     false,
     {},
     {},
     true},
    {"a record added before kept ones",
     [](CPalmDatabase& db) {
         // The same new record as above, but in front: 7, 1, 2, 3, 4. Its position alone turns the
         // expected answer into a whole rewrite.
         db.m_records.insert(db.m_records.begin(), {0, 7, {7}});
     },
     true,
     {},
     {}},
    {"kept records in another order",
     [](CPalmDatabase& db) { std::swap(db.m_records[0], db.m_records[3]); },
     true,
     {},
     {}},
    {"a record without an id",
     [](CPalmDatabase& db) {
         db.m_records.push_back({0, 0, {}});
     },
     true,
     {},
     {}},
    {"an id twice",
     [](CPalmDatabase& db) {
         // Id 2 already belongs to the second record, so a write addressed by id would be
         // ambiguous.
         db.m_records.push_back({0, 2, {}});
     },
     true,
     {},
     {}},
    {"the application block taken away",
     [](CPalmDatabase& db) { db.m_appInfo.clear(); },
     true,
     {},
     {}},
    {"other attributes of the database",
     [](CPalmDatabase& db) { db.m_wAttributes = PalmDbAttr::kBackup; },
     true,
     {},
     {}},
    {"a resource database",
     [](CPalmDatabase& db) {
         db.m_wAttributes = PalmDbAttr::kResource;
         db.m_records.clear();
     },
     true,
     {},
     {}},
};

class RecordChangesTest : public ::testing::TestWithParam<SChangeCase> {};

TEST_P(RecordChangesTest, WritesOnlyWhatChangedOrAsksForAWholeRewrite) {
    const SChangeCase& test = GetParam();
    CPalmDatabase after = Catalog();
    test.change(after);
    // The result holds pointers to records, and the first argument is a temporary that is gone
    // after this statement. The pointers read below therefore have to lead into after, which must
    // stay a local that outlives the loop.
    const std::optional<SRecordChanges> changes = RecordChangesBetween(Catalog(), after);
    // An ASSERT, because a mismatch must end the test before an empty optional is dereferenced.
    ASSERT_EQ(!changes.has_value(), test.bWhole);
    if (!changes) {
        return;
    }
    std::vector<std::uint32_t> written;
    for (const CPalmRecord* record : changes->written) {
        written.push_back(record->m_dwUniqueId);
    }
    EXPECT_EQ(written, test.written);
    EXPECT_EQ(changes->deleted, test.deleted);
    EXPECT_EQ(changes->bAppBlock, test.bAppBlock);
    EXPECT_FALSE(changes->bSortBlock);
}

INSTANTIATE_TEST_SUITE_P(Cases, RecordChangesTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<SChangeCase>& info) {
                             // GoogleTest takes only letters, digits and underscores in these
                             // names and rejects duplicates, so labels must still differ after the
                             // replacement. "a record's data" becomes "a_record_s_data".
                             std::string name = info.param.label;
                             for (char& c : name) {
                                 c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             }
                             return name;
                         });

} // namespace
