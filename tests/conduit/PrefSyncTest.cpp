/*
 * Checks how CPrefSync carries the handheld's PrefsDB record into COVDeskConfig. SetUp saves view
 * settings to the desktop folder, each test prepares the fake PrefsDB, and RunStage runs the
 * stage; a COVDeskConfig built afterwards reads the result back from the folder. The settings have
 * to be saved before the stage runs, as the tests check that the new figures arrive without
 * disturbing them.
 */
#include <gtest/gtest.h>

#include "catalog/COVDeskConfig.h"
#include "conduit/engine/SyncLog.h"
#include "conduit/stages/CPrefSync.h"
#include "hotsync/syncmgr/ConduitInterface.h"
#include "tests/conduit/BeRecordBuilder.h"
#include "tests/conduit/ConduitFixture.h"

namespace {

// The record is 70 bytes long: 2 for the signature, six 32-bit and two 16-bit numbers, then 40
// single bytes. Those count up from 0, so the first device block ends in 19 and the second begins
// with 20.
std::vector<std::uint8_t> PrefsRecord(const std::string& signature, std::uint32_t ramTotal,
                                      std::uint16_t card1Kind) {
    CBeRecordBuilder record;
    record.Padded(signature, 2).U32(ramTotal).U32(1000).U32(64000).U32(32000).U32(0).U32(0);
    record.U16(card1Kind).U16(0xFFFF);
    for (int i = 0; i < 40; ++i) {
        record.U8(static_cast<std::uint8_t>(i));
    }
    return record.Bytes();
}

class PrefSyncTest : public ConduitFixture {
protected:
    void SetUp() override {
        COVDeskConfig desk(m_folder);
        desk.m_nViewMode = 3;
        desk.m_nStorageFilter = 1;
        desk.m_strCard1Name = "SD Card";
        ASSERT_TRUE(desk.Save());
    }
    SyncResult RunStage(std::int32_t action) {
        SyncLogStart(m_folder);
        return CPrefSync(m_handheld, Properties(action)).Run();
    }
};

TEST_F(PrefSyncTest, SignedRecordBringsTheFiguresAndKeepsTheViewSettings) {
    for (const std::int32_t action :
         {kSyncActionSynchronize, kSyncActionHandheldOverwrites, kSyncActionDesktopOverwrites}) {
        m_handheld.databases.clear();
        // The action is added to the RAM figure so that a value left by the previous pass cannot
        // match.
        m_handheld.AddRecord("PrefsDB", 1, 0, PrefsRecord("DI", 8192 + action, 4));
        ASSERT_EQ(RunStage(action), kSyncOk);
        const COVDeskConfig desk(m_folder);
        EXPECT_EQ(desk.m_dwRamTotal, 8192u + action);
        EXPECT_EQ(desk.m_dwCard1Total, 64000u);
        EXPECT_EQ(desk.m_wCard1Kind, 4);
        EXPECT_EQ(desk.m_wCard2Kind, 0xFFFF);
        EXPECT_EQ(desk.m_abDeviceBlock1[19], 19);
        EXPECT_EQ(desk.m_abDeviceBlock2[0], 20);
        EXPECT_EQ(desk.m_nViewMode, 3);
        EXPECT_EQ(desk.m_nStorageFilter, 1);
        EXPECT_EQ(desk.m_strCard1Name, "SD Card");
        EXPECT_TRUE(m_handheld.databases["PrefsDB"].records.size() == 1u);
    }
}

TEST_F(PrefSyncTest, UnsignedAndShortRecordsChangeNothingAndTheLastSignedOneWins) {
    m_handheld.AddRecord("PrefsDB", 1, 0, PrefsRecord("DI", 100, 1));
    m_handheld.AddRecord("PrefsDB", 2, 0, PrefsRecord("XX", 200, 1));
    m_handheld.AddRecord("PrefsDB", 3, 0, PrefsRecord("DI", 300, 2));
    auto shortRecord = PrefsRecord("DI", 400, 3);
    // One byte short of the 70-byte layout. Record 4 is signed and comes last, yet the 300 of
    // record 3 has to stand.
    shortRecord.resize(69);
    m_handheld.AddRecord("PrefsDB", 4, 0, shortRecord);
    ASSERT_EQ(RunStage(kSyncActionSynchronize), kSyncOk);
    const COVDeskConfig desk(m_folder);
    EXPECT_EQ(desk.m_dwRamTotal, 300u);
    EXPECT_EQ(desk.m_wCard1Kind, 2);
    EXPECT_TRUE(LogHas("PrefsDB: record 00000004 is shorter than its layout; skipped"));
}

TEST_F(PrefSyncTest, MissingPrefsDbIsCreatedExceptWhenTheHandheldOverwrites) {
    // This run goes first, while there is no PrefsDB; the synchronizing run after it creates one.
    EXPECT_EQ(RunStage(kSyncActionHandheldOverwrites), kSyncErrNotFound);
    EXPECT_EQ(m_handheld.databases.count("PrefsDB"), 0u);
    EXPECT_EQ(RunStage(kSyncActionSynchronize), kSyncOk);
    EXPECT_TRUE(m_handheld.databases.at("PrefsDB").created);
    EXPECT_EQ(COVDeskConfig(m_folder).m_nViewMode, 3);
}

} // namespace
