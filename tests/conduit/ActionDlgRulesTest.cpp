#include <gtest/gtest.h>

#include <array>

#include "conduit/settings/CActionDlgRules.h"
#include "palm/LittleEndian.h"
#include "tests/support/TempDir.h"

namespace {

struct ActionDlgFixture : ::testing::Test {
    CActionDlgRules Rules(std::int32_t temporaryAction, int dialogId = 101) {
        CConduitCfgRecord record(m_bytes.data());
        record.Fill(0, 0);
        StoreLe32(m_bytes.data() + 340, static_cast<std::uint32_t>(temporaryAction));
        return {dialogId, record, dialogId == 101 ? &m_config : nullptr};
    }
    CConduitCfgRecord Record() { return CConduitCfgRecord(m_bytes.data()); }

    CTempDir m_dir;
    CHotSyncConfig m_config{m_dir.Path()};
    std::array<std::uint8_t, 352> m_bytes{};
};

using ActionDlgRulesTest = ActionDlgFixture;

TEST_F(ActionDlgRulesTest, RadioFollowsTheTemporaryAction) {
    const struct {
        std::int32_t action;
        int radio;
        bool options;
    } cases[] = {{-1, 407, false}, {0, 404, true},  {1, 404, true},
                 {2, 406, false},  {3, 407, false}, {6, 407, false}};
    for (const auto& c : cases) {
        const CActionDlgRules rules = Rules(c.action);
        EXPECT_EQ(rules.SelectedRadio(), c.radio) << c.action;
        EXPECT_EQ(rules.OptionButtonsEnabled(), c.options) << c.action;
    }
}

TEST_F(ActionDlgRulesTest, ClicksSelectAndEnableTheOptionButtonsOnlyForSynchronize) {
    CActionDlgRules rules = Rules(2, 399);
    rules.ClickRadio(404);
    EXPECT_TRUE(rules.OptionButtonsEnabled());
    rules.ClickRadio(405);
    EXPECT_EQ(rules.SelectedRadio(), 404) << "405 never responds";
    rules.ClickRadio(407);
    EXPECT_FALSE(rules.OptionButtonsEnabled());
}

TEST_F(ActionDlgRulesTest, OkWritesActionKindAndSupportDialogs) {
    const struct {
        int radio;
        bool setAsDefault;
        std::int32_t action;
        std::int32_t kind;
    } cases[] = {{404, false, 0, 2}, {406, true, 2, 1}, {407, false, 6, 2}};
    for (const auto& c : cases) {
        CActionDlgRules rules = Rules(0);
        rules.ClickRadio(c.radio);
        rules.Ok(c.setAsDefault, true);
        EXPECT_EQ(rules.Result(), 0);
        EXPECT_EQ(Record().NewAction(), c.action);
        EXPECT_EQ(Record().PreferenceKind(), c.kind);
        EXPECT_EQ(m_config.m_dwShowSupportDialogs, 1u);
    }
}

TEST_F(ActionDlgRulesTest, CancelWritesNothing) {
    CActionDlgRules rules = Rules(2);
    rules.ClickRadio(404);
    rules.Cancel();
    EXPECT_EQ(rules.Result(), 1);
    EXPECT_EQ(Record().NewAction(), 0);
    EXPECT_EQ(Record().PreferenceKind(), 0);
    EXPECT_EQ(m_config.m_dwShowSupportDialogs, 0u);
}

TEST_F(ActionDlgRulesTest, OptionDialogsShowAndStoreTheirField) {
    m_config.m_dwFolderPalmWins = 1;
    CActionDlgRules rules = Rules(0);
    COptionDlgRules folders = rules.FolderOptions();
    COptionDlgRules files = rules.FileOptions();
    EXPECT_EQ(folders.Title(), "Folder Tree Sync Options");
    EXPECT_EQ(files.Title(), "File Sync Options");
    EXPECT_EQ(folders.InitialRadio(), 1009);
    EXPECT_EQ(files.InitialRadio(), 1008);
    folders.Ok(1008);
    files.Ok(1009);
    EXPECT_EQ(m_config.m_dwFolderPalmWins, 0u);
    EXPECT_EQ(m_config.m_dwFilePalmWins, 1u);
    EXPECT_EQ(files.RadioText(1009), "Palm Record should overwrite PC Record");
}

} // namespace
