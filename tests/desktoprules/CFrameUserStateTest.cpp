#include "desktop/frame/CFrameUserState.h"

#include <gtest/gtest.h>

#include "catalog/CardKind.h"
#include "catalog/NodeKind.h"
#include "desktop/session/CDesktopSession.h"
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
        ASSERT_TRUE(m_state.Load(m_session, error)) << error;
    }

    CTempDir m_dir;
    std::string m_folder = m_dir.Path() + "/";
    CDesktopSession m_session{m_folder, "", CDesktopSession::EClose::LeaveAsSaved};
    CFrameUserState m_state;
};

} // namespace

TEST_F(CFrameUserStateTest, NewUserShowsBothAndStoresItWithCardNames) {
    std::string error;
    ASSERT_TRUE(m_state.Load(m_session, error));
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

TEST_F(CFrameUserStateTest, DamagedRecordIsReportedAndLeftAlone) {
    WriteBytes(m_dir.File("ovdskc.dat"), {1, 2, 3});
    std::string error;
    EXPECT_FALSE(m_state.Load(m_session, error));
    EXPECT_FALSE(m_state.HasRecord());
    EXPECT_EQ(m_session.Settings(), nullptr);
    EXPECT_NE(error.find("ovdskc.dat"), std::string::npos) << error;
    EXPECT_EQ(ReadBytes(m_dir.File("ovdskc.dat")), (std::vector<std::uint8_t>{1, 2, 3}));
}

TEST_F(CFrameUserStateTest, SavedNodeWithAndWithoutRecord) {
    EXPECT_EQ(m_state.SavedNode().nKind, kNodeApplications);
    LoadWith([](COVDeskConfig& record) {
        record.m_nSelectedNodeKind = kNodeUserFolder;
        record.m_dwSelectedNodeId = 7;
    });
    EXPECT_EQ(m_state.SavedNode().nKind, kNodeUserFolder);
    EXPECT_EQ(m_state.SavedNode().dwId, 7u);
}
