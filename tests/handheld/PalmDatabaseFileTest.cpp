#include <gtest/gtest.h>

#include "handheld/pdb/CPalmDatabaseReader.h"
#include "handheld/pdb/CPalmDatabaseWriter.h"
#include "handheld/pdb/PalmDatabaseFile.h"
#include "palm/BigEndian.h"
#include "palm/CPalmFileError.h"
#include "palm/FourCharCode.h"
#include "tests/support/TempDir.h"

namespace {

CPalmDatabase SampleRecords() {
    CPalmDatabase db;
    db.m_strName = "Sample Records";
    db.m_wAttributes = PalmDbAttr::kBackup | PalmDbAttr::kHidden;
    db.m_wVersion = 3;
    db.m_dwCreationDate = 0xC0000001;
    db.m_dwModificationDate = 0xC0000002;
    db.m_dwBackupDate = 0xC0000003;
    db.m_dwModificationNumber = 17;
    db.m_dwType = PalmCode("DATA");
    db.m_dwCreator = PalmCode("test");
    db.m_dwUniqueIdSeed = 0x400000;
    db.m_appInfo = {1, 2, 3, 4, 5};
    db.m_sortInfo = {9, 8};
    db.m_records.push_back({PalmRecAttr::kDirty | 3, 0x123456, {'a', 'b', 'c'}});
    db.m_records.push_back({PalmRecAttr::kSecret, 0x000001, {}});
    db.m_records.push_back({PalmRecAttr::kDeleted, 0xFFFFFF, {0, 0xFF}});
    return db;
}

CPalmDatabase SampleResources() {
    CPalmDatabase db;
    db.m_strName = "Sample App";
    db.m_wAttributes = PalmDbAttr::kResource;
    db.m_dwType = PalmCode("appl");
    db.m_dwCreator = PalmCode("Samp");
    db.m_resources.push_back({PalmCode("code"), 0, {1, 2}});
    db.m_resources.push_back({PalmCode("tAIB"), 1000, std::vector<std::uint8_t>(300, 7)});
    return db;
}

void ExpectSame(const CPalmDatabase& a, const CPalmDatabase& b) {
    EXPECT_EQ(a.m_strName, b.m_strName);
    EXPECT_EQ(a.m_wAttributes, b.m_wAttributes);
    EXPECT_EQ(a.m_wVersion, b.m_wVersion);
    EXPECT_EQ(a.m_dwCreationDate, b.m_dwCreationDate);
    EXPECT_EQ(a.m_dwModificationDate, b.m_dwModificationDate);
    EXPECT_EQ(a.m_dwBackupDate, b.m_dwBackupDate);
    EXPECT_EQ(a.m_dwModificationNumber, b.m_dwModificationNumber);
    EXPECT_EQ(a.m_dwType, b.m_dwType);
    EXPECT_EQ(a.m_dwCreator, b.m_dwCreator);
    EXPECT_EQ(a.m_dwUniqueIdSeed, b.m_dwUniqueIdSeed);
    EXPECT_EQ(a.m_appInfo, b.m_appInfo);
    EXPECT_EQ(a.m_sortInfo, b.m_sortInfo);
    ASSERT_EQ(a.m_records.size(), b.m_records.size());
    for (std::size_t i = 0; i < a.m_records.size(); ++i) {
        EXPECT_EQ(a.m_records[i].m_bAttributes, b.m_records[i].m_bAttributes);
        EXPECT_EQ(a.m_records[i].m_dwUniqueId, b.m_records[i].m_dwUniqueId);
        EXPECT_EQ(a.m_records[i].m_data, b.m_records[i].m_data);
    }
    ASSERT_EQ(a.m_resources.size(), b.m_resources.size());
    for (std::size_t i = 0; i < a.m_resources.size(); ++i) {
        EXPECT_EQ(a.m_resources[i].m_dwType, b.m_resources[i].m_dwType);
        EXPECT_EQ(a.m_resources[i].m_wId, b.m_resources[i].m_wId);
        EXPECT_EQ(a.m_resources[i].m_data, b.m_resources[i].m_data);
    }
}

TEST(PalmDatabaseFileTest, RecordAndResourceDatabasesRoundTrip) {
    for (const CPalmDatabase& db : {SampleRecords(), SampleResources()}) {
        const std::vector<std::uint8_t> bytes = CPalmDatabaseWriter(db).Write();
        ExpectSame(CPalmDatabaseReader(bytes, "x.pdb").Read(), db);
    }
}

TEST(PalmDatabaseFileTest, LayoutOfHeaderAndRecordList) {
    const std::vector<std::uint8_t> bytes = CPalmDatabaseWriter(SampleRecords()).Write();
    // Header 78, three 8-byte entries, 2 pad bytes: app info at 104, sort info at 109.
    ASSERT_EQ(bytes.size(), 111u + 3 + 0 + 2);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 14), "Sample Records");
    EXPECT_EQ(bytes[14], 0); // terminated
    EXPECT_EQ((std::vector<std::uint8_t>(bytes.begin() + 52, bytes.begin() + 56)),
              (std::vector<std::uint8_t>{0, 0, 0, 104}));
    EXPECT_EQ((std::vector<std::uint8_t>(bytes.begin() + 56, bytes.begin() + 60)),
              (std::vector<std::uint8_t>{0, 0, 0, 109}));
    EXPECT_EQ(bytes[77], 3); // record count, low byte
    // First entry: data at 111, attributes 0x43, id 12 34 56.
    EXPECT_EQ((std::vector<std::uint8_t>(bytes.begin() + 78, bytes.begin() + 86)),
              (std::vector<std::uint8_t>{0, 0, 0, 111, 0x43, 0x12, 0x34, 0x56}));
}

TEST(PalmDatabaseFileTest, NewUniqueIdsSkipTakenOnesAndZero) {
    CPalmDatabase db = SampleRecords();
    db.m_dwUniqueIdSeed =
        0xFFFFFE; // next would be 0xFFFFFF (taken), then wraps past 0 to 1 (taken)
    EXPECT_EQ(db.NewUniqueId(), 2u);
    EXPECT_EQ(db.NewUniqueId(), 3u);
}

std::vector<std::uint8_t> Patched(std::size_t at, std::vector<std::uint8_t> value) {
    std::vector<std::uint8_t> bytes = CPalmDatabaseWriter(SampleRecords()).Write();
    std::copy(value.begin(), value.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
    return bytes;
}

struct DamageCase {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* expected;
};

TEST(PalmDatabaseFileTest, DamagedFilesFailWithTheFileName) {
    std::vector<std::uint8_t> truncated = CPalmDatabaseWriter(SampleRecords()).Write();
    truncated.resize(84);
    const DamageCase cases[] = {
        {"too short", std::vector<std::uint8_t>(40, 0), "too short"},
        {"list past end", truncated, "runs past the end"},
        {"huge count", Patched(76, {0xFF, 0xFF}), "runs past the end"},
        {"offset beyond file", Patched(78, {0x7F, 0, 0, 0}), "outside the data area"},
        {"offset inside list", Patched(78, {0, 0, 0, 20}), "outside the data area"},
        {"offsets descend", Patched(86, {0, 0, 0, 110}), "must ascend"},
        {"app info in list", Patched(52, {0, 0, 0, 30}), "app info block"},
        {"sort before app info", Patched(56, {0, 0, 0, 103}), "before the app info"},
        {"chained list", Patched(72, {0, 0, 0, 1}), "another list"},
    };
    for (const DamageCase& c : cases) {
        try {
            CPalmDatabaseReader(c.bytes, "broken.pdb").Read();
            ADD_FAILURE() << c.what << ": read without error";
        } catch (const CPalmFileError& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find("broken.pdb"), std::string::npos) << c.what;
            EXPECT_NE(message.find(c.expected), std::string::npos) << c.what << ": " << message;
        }
    }
}

TEST(PalmDatabaseFileTest, WriterRefusesWhatTheFormatCannotHold) {
    CPalmDatabase longName = SampleRecords();
    longName.m_strName = std::string(32, 'n');
    CPalmDatabase bigId = SampleRecords();
    bigId.m_records[0].m_dwUniqueId = 0x1000000;
    CPalmDatabase mixed = SampleResources();
    mixed.m_records.push_back({});
    for (const CPalmDatabase& db : {longName, bigId, mixed}) {
        EXPECT_THROW(CPalmDatabaseWriter(db).Write(), CPalmFileError);
    }
    CPalmDatabase longest = SampleRecords();
    longest.m_strName = std::string(31, 'n');
    const std::vector<std::uint8_t> bytes = CPalmDatabaseWriter(longest).Write();
    EXPECT_EQ(CPalmDatabaseReader(bytes, "x").Read().m_strName, longest.m_strName);
}

TEST(PalmDatabaseFileTest, FilesSaveAndLoadAndMissingFileIsNamed) {
    CTempDir dir;
    SavePalmDatabaseFile(dir.File("a.prc"), SampleResources());
    ExpectSame(LoadPalmDatabaseFile(dir.File("a.prc")), SampleResources());
    try {
        LoadPalmDatabaseFile(dir.File("missing.pdb"));
        FAIL();
    } catch (const CPalmFileError& error) {
        EXPECT_NE(std::string(error.what()).find("missing.pdb"), std::string::npos);
    }
}

} // namespace
