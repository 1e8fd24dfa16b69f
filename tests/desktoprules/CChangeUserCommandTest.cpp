#include "desktop/users/CChangeUserCommand.h"

#include <gtest/gtest.h>

#include "desktop/users/CDesktopUsers.h"
#include "desktop/users/CPlatformUserLibrary.h"
#include "desktop/users/DesktopMessages.h"
#include "tests/support/DesktopFixture.h"

namespace {

// Views that reload as scripted, recording what the frame was asked to do.
class CScriptedSwitchHost : public IUserSwitchHost {
public:
    bool ReloadViews() override {
        m_calls.push_back("reload");
        const bool ok = !m_reloads.empty() && m_reloads.front();
        if (!m_reloads.empty()) {
            m_reloads.erase(m_reloads.begin());
        }
        return ok;
    }
    void LoadUserState() override { m_calls.push_back("state"); }

    std::vector<bool> m_reloads;
    std::vector<std::string> m_calls;
};

class CChangeUserCommandTest : public testing::Test {
protected:
    void SetUp() override {
        m_fixture.AddUser("Alice", 11, true);
        m_fixture.AddUser("Bob", 12, false);
        m_fixture.StoreCurrentUser("Alice", 11);
    }

    CHotSyncUser Stored() {
        CHotSyncUser user;
        EXPECT_TRUE(m_users.CurrentUser().GetCurrentUser(user));
        return user;
    }

    CDesktopFixture m_fixture;
    CPlatformUserLibrary m_library;
    CScriptedUserChooser m_chooser;
    CDesktopUsers m_users{m_library, m_chooser};
    CScriptedSwitchHost m_host;
    CChangeUserCommand m_command{m_users.Selection(), m_users.CurrentUser(), m_host};
    CHotSyncUser m_current{"Alice", 11};
};

} // namespace

TEST_F(CChangeUserCommandTest, CancelChangesNothing) {
    EXPECT_EQ(m_command.Run(m_current), CChangeUserCommand::EResult::Cancelled);
    EXPECT_TRUE(m_host.m_calls.empty());
    EXPECT_EQ(Stored(), m_current);
}

TEST_F(CChangeUserCommandTest, AnotherUsersDataIsShown) {
    m_chooser.m_picks = {"Bob"};
    m_host.m_reloads = {true};
    EXPECT_EQ(m_command.Run(m_current), CChangeUserCommand::EResult::Changed);
    EXPECT_EQ(m_current, (CHotSyncUser{"Bob", 12}));
    EXPECT_EQ(Stored(), m_current);
    EXPECT_EQ(m_host.m_calls, (std::vector<std::string>{"reload", "state"}));
}

TEST_F(CChangeUserCommandTest, FailedUserGivesWayToThePreviousOne) {
    m_chooser.m_picks = {"Bob"};
    m_host.m_reloads = {false, true};
    EXPECT_EQ(m_command.Run(m_current), CChangeUserCommand::EResult::Restored);
    EXPECT_EQ(m_current, (CHotSyncUser{"Alice", 11}));
    EXPECT_EQ(Stored(), m_current);
    EXPECT_EQ(m_fixture.Boxes().Texts(), std::vector<std::string>{MustRunHotSyncMessage("Bob")});
    EXPECT_EQ(m_host.m_calls, (std::vector<std::string>{"reload", "reload", "state"}));
}

TEST_F(CChangeUserCommandTest, PreviousUserFailingTooStopsWithEmptyViews) {
    m_chooser.m_picks = {"Bob"};
    m_host.m_reloads = {false, false, true};
    EXPECT_EQ(m_command.Run(m_current), CChangeUserCommand::EResult::Failed);
    EXPECT_EQ(m_current, (CHotSyncUser{"Alice", 11}));
    EXPECT_EQ(Stored(), m_current);
    EXPECT_EQ(
        m_fixture.Boxes().Texts(),
        (std::vector<std::string>{MustRunHotSyncMessage("Bob"), MustRunHotSyncMessage("Alice")}));
    EXPECT_EQ(m_host.m_calls, (std::vector<std::string>{"reload", "reload", "state"}));
}
