#include "desktop/frame/CFrameUserState.h"

#include <gtest/gtest.h>

#include "catalog/CardKind.h"
#include "catalog/NodeKind.h"
#include "desktop/views/CommandIds.h"
#include "tests/support/TempDir.h"

namespace {

class CFrameUserStateTest : public testing::Test {
protected:
    // A record as the conduit leaves it, then loaded by the frame.
    void LoadWith(void (*fill)(COVDeskConfig&)) {
        {
            COVDeskConfig record(m_folder);
            fill(record);
            ASSERT_TRUE(record.Save());
        }
        std::string error;
        ASSERT_TRUE(m_state.Load(m_folder, error)) << error;
    }

    CTempDir m_dir;
    std::string m_folder = m_dir.Path() + "/";
    CFrameUserState m_state;
};

} // namespace

TEST_F(CFrameUserStateTest, NewUserShowsBothAndStoresItWithCardNames) {
    std::string error;
    ASSERT_TRUE(m_state.Load(m_folder, error));
    EXPECT_EQ(m_state.StorageCommand(), ID_VIEW_BOTH);
    m_state.SaveViewState(std::nullopt);
    COVDeskConfig reread(m_folder);
    EXPECT_EQ(reread.m_nStorageFilter, 3);
    EXPECT_EQ(reread.m_strCard1Name, "No Card"); // no record yet: no card in either slot
    EXPECT_EQ(reread.m_strCard2Name, "No Card");
}

TEST_F(CFrameUserStateTest, CardNamesFromKindsAreSaved) {
    LoadWith([](COVDeskConfig& record) {
        record.m_wCard1Kind = kCardKindMemoryStick;
        record.m_wCard2Kind = kCardKindNone;
    });
    EXPECT_TRUE(m_state.HasCard1());
    EXPECT_FALSE(m_state.HasCard2());
    COVDeskConfig reread(m_folder);
    EXPECT_EQ(reread.m_strCard1Name, "Memory Stick");
    EXPECT_EQ(reread.m_strCard2Name, "No Card");
}

TEST_F(CFrameUserStateTest, MarksComeFromTheRecord) {
    LoadWith([](COVDeskConfig& record) {
        record.m_nStorageFilter = 1;
        record.m_nViewMode = 3;
        record.m_nShowHidden = 1;
    });
    EXPECT_EQ(m_state.StorageCommand(), ID_VIEW_CARD1);
    EXPECT_EQ(m_state.ViewModeCommand(), ID_VIEW_LIST);
    EXPECT_TRUE(m_state.ShowHidden());
    m_state.ToggleShowHidden();
    EXPECT_FALSE(m_state.ShowHidden());
    for (int mode = 0; mode < 4; ++mode) {
        EXPECT_EQ(CFrameUserState::ViewModeOfCommand(CFrameUserState::CommandOfViewMode(mode)),
                  mode);
    }
    EXPECT_EQ(CFrameUserState::CommandOfViewMode(1), ID_VIEW_DETAILS);
    EXPECT_EQ(CFrameUserState::StorageSelectorOfCommand(ID_VIEW_CARD2), 2);
}

TEST_F(CFrameUserStateTest, SaveViewStateKeepsTheTreeSelection) {
    LoadWith([](COVDeskConfig&) {});
    m_state.SetViewMode(1);
    m_state.SaveViewState(SNodeSelection{0, 4711});
    COVDeskConfig reread(m_folder);
    EXPECT_EQ(reread.m_nSelectedNodeKind, 0);
    EXPECT_EQ(reread.m_dwSelectedNodeId, 4711u);
    EXPECT_EQ(reread.m_nViewMode, 1);
}

TEST_F(CFrameUserStateTest, AdjustFreeSpaceNeverWraps) {
    struct SCase {
        std::uint32_t bytes;
        bool toRam;
        int card;
        std::uint32_t ram, card1, card2;
    };
    // RAM 100 KB free, card 1 50 KB, card 2 10 KB before each move.
    const SCase cases[] = {
        {20 * 1024, false, 1, 120, 30, 10}, {20 * 1024, true, 1, 80, 70, 10},
        {200 * 1024, true, 2, 0, 50, 210},  {60 * 1024, false, 1, 160, 0, 10},
        {1023, true, 1, 100, 50, 10},       {5 * 1024, true, 0, 95, 50, 10},
    };
    for (const SCase& test : cases) {
        LoadWith([](COVDeskConfig& record) {
            record.m_dwRamFree = 100;
            record.m_dwCard1Free = 50;
            record.m_dwCard2Free = 10;
        });
        m_state.AdjustFreeSpace(test.bytes, test.toRam, test.card);
        COVDeskConfig reread(m_folder);
        EXPECT_EQ(reread.m_dwRamFree, test.ram) << test.bytes;
        EXPECT_EQ(reread.m_dwCard1Free, test.card1) << test.bytes;
        EXPECT_EQ(reread.m_dwCard2Free, test.card2) << test.bytes;
    }
}

TEST_F(CFrameUserStateTest, DamagedRecordIsReportedAndLeftAlone) {
    WriteBytes(m_dir.File("ovdskc.dat"), {1, 2, 3});
    std::string error;
    EXPECT_FALSE(m_state.Load(m_folder, error));
    EXPECT_FALSE(m_state.HasRecord());
    EXPECT_NE(error.find("ovdskc.dat"), std::string::npos) << error;
    EXPECT_EQ(ReadBytes(m_dir.File("ovdskc.dat")), (std::vector<std::uint8_t>{1, 2, 3}));
}

TEST_F(CFrameUserStateTest, CardSlotsAndSavedNodeWithAndWithoutRecord) {
    EXPECT_EQ(m_state.CardKind(1), kCardKindNone);
    EXPECT_EQ(m_state.CardName(2), "No Card");
    EXPECT_EQ(m_state.SavedNode().nKind, kNodeApplications);
    LoadWith([](COVDeskConfig& record) {
        record.m_wCard1Kind = kCardKindSd;
        record.m_wCard2Kind = kCardKindCompactFlash;
        record.m_nSelectedNodeKind = kNodeUserFolder;
        record.m_dwSelectedNodeId = 7;
    });
    EXPECT_EQ(m_state.CardKind(1), kCardKindSd);
    EXPECT_EQ(m_state.CardKind(2), kCardKindCompactFlash);
    EXPECT_EQ(m_state.CardKind(3), kCardKindNone);
    EXPECT_EQ(m_state.CardName(1), CardDisplayName(kCardKindSd));
    EXPECT_EQ(m_state.CardName(2), CardDisplayName(kCardKindCompactFlash));
    EXPECT_EQ(m_state.CardName(0), "No Card");
    EXPECT_EQ(m_state.SavedNode().nKind, kNodeUserFolder);
    EXPECT_EQ(m_state.SavedNode().dwId, 7u);
}
