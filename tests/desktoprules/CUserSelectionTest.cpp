/*
 * Checks how the current desktop user is picked, stored and validated. A test fills the fixture
 * with users, scripts the chooser's picks and the message box answers, and only then calls the
 * selection, because nobody can answer while the call runs. The selection works on a user
 * directory, the stored setting and the chooser; the results are read back from the user argument,
 * the stored setting, the offers the chooser recorded, the boxes shown and the file catalog that
 * validation opened.
 */
#include "desktop/users/CUserSelection.h"

#include <gtest/gtest.h>

#include "catalog/CFileCatalog.h"
#include "desktop/users/CCurrentUserSetting.h"
#include "desktop/users/CHotSyncUserDirectory.h"
#include "desktop/users/CPlatformUserLibrary.h"
#include "desktop/users/DesktopMessages.h"
#include "platform/registry/CRegistryKey.h"
#include "tests/support/DesktopFixture.h"

namespace {

class CUserSelectionTest : public testing::Test {
protected:
    // Reads the setting back through the same object the selection writes to. A failed read is
    // recorded but does not stop the test, so a default user is returned and compared.
    CHotSyncUser Stored() const {
        CHotSyncUser user;
        EXPECT_TRUE(m_setting.GetCurrentUser(user));
        return user;
    }

    // The order of these members matters: they are built from top to bottom, and the directory and
    // the selection take references to members above them. The fixture comes first so that it is
    // set up before, and torn down after, everything that uses it.
    CDesktopFixture m_fixture;
    CPlatformUserLibrary m_library;
    CCurrentUserSetting m_setting;
    CHotSyncUserDirectory m_directory{m_library, m_setting};
    CScriptedUserChooser m_chooser;
    CUserSelection m_selection{m_directory, m_setting, m_chooser};
};

// A library with fixed answers, for folder spellings the platform never gives.
class CTableUserLibrary : public IHotSyncUserLibrary {
public:
    int UserCount() override { return 1; }
    std::uint32_t UserIdAt(int) override { return 7; }
    std::string UserName(std::uint32_t) override { return "User1"; }
    // Only id 7 has a folder; another id gives an empty part, which the joined path has to leave
    // out.
    std::string UserFolder(std::uint32_t id) override { return id == 7 ? "User1" : ""; }
    std::string RootFolder() override { return m_root; }
    std::string m_root = "C:/Palm/";
};

} // namespace

TEST_F(CUserSelectionTest, TheOnlyUserIsTakenWithoutAskingAndStored) {
    m_fixture.AddUser("Alice", 11, true);
    CHotSyncUser user;
    ASSERT_TRUE(m_selection.ChooseInitialUser(user));
    EXPECT_TRUE(m_chooser.m_offers.empty());
    EXPECT_EQ(user, (CHotSyncUser{"Alice", 11}));
    EXPECT_EQ(Stored(), user);
}

TEST_F(CUserSelectionTest, SeveralOrNoUsersAreOfferedInTheLibraryOrder) {
    CHotSyncUser user;
    // With no users the chooser is still asked, with an empty list. No pick is scripted, so the
    // answer counts as a cancel.
    EXPECT_FALSE(m_selection.ChooseInitialUser(user));
    ASSERT_EQ(m_chooser.m_offers.size(), 1u);
    EXPECT_TRUE(m_chooser.m_offers[0].empty());

    m_fixture.AddUser("Zoe", 2, true);
    m_fixture.AddUser("Adam", 1, true);
    m_chooser.m_picks = {"Adam"};
    ASSERT_TRUE(m_selection.ChooseInitialUser(user));
    // Index 1, because the empty offer above was recorded first. Zoe stays ahead of Adam: the
    // order is that of adding, sorted neither by name nor by id.
    EXPECT_EQ(m_chooser.m_offers[1], (std::vector<CHotSyncUser>{{"Zoe", 2}, {"Adam", 1}}));
    EXPECT_EQ(Stored(), (CHotSyncUser{"Adam", 1}));
}

TEST_F(CUserSelectionTest, CancelLeavesTheUserAsItWas) {
    m_fixture.AddUser("Zoe", 2, true);
    CHotSyncUser user{"Bob", 5};
    // Zoe is the only user, yet she is not taken: unlike the initial choice, a change asks even
    // when there is one candidate.
    EXPECT_FALSE(m_selection.ChangeUser(user));
    EXPECT_EQ(user, (CHotSyncUser{"Bob", 5}));
    CHotSyncUser untouched{"x", 9};
    // The read fails because the cancelled change stored nothing.
    EXPECT_FALSE(m_setting.GetCurrentUser(untouched));
}

TEST_F(CUserSelectionTest, StoredNameWithoutIdKeepsTheFormerId) {
    CRegistryKey registry;
    ASSERT_EQ(registry.Create(CCurrentUserSetting::kKey), ERegResult::Success);
    // Only the name is written. The read replaces "old" with "Carol" and leaves the 42 passed in,
    // so a caller's initial id shows through when none is stored.
    ASSERT_EQ(registry.WriteString("CurrentUser", "Carol"), ERegResult::Success);
    CHotSyncUser user{"old", 42};
    ASSERT_TRUE(m_setting.GetCurrentUser(user));
    EXPECT_EQ(user, (CHotSyncUser{"Carol", 42}));
}

TEST_F(CUserSelectionTest, UserDataFolderJoinsThePartsAsTheyAre) {
    CTableUserLibrary library;
    CHotSyncUserDirectory directory(library, m_setting);
    EXPECT_EQ(directory.GetUserDataFolder(), "C:/Palm/Orvane/") << "no current user";
    m_fixture.StoreCurrentUser("User1", 7);
    EXPECT_EQ(directory.GetUserDataFolder(), "C:/Palm/User1/Orvane/");
    // An empty root adds no slash of its own, so the result is the relative "User1/Orvane/" and
    // not "/User1/Orvane/".
    library.m_root.clear();
    EXPECT_EQ(directory.GetUserDataFolder(), "User1/Orvane/");

    m_fixture.AddUser("Dave", 3, true);
    m_fixture.StoreCurrentUser("Dave", 3);
    EXPECT_EQ(m_directory.GetUserDataFolder(), m_fixture.DataFolder("Dave"));
}

TEST_F(CUserSelectionTest, ValidateOpensTheStoredUsersData) {
    m_fixture.AddUser("Alice", 11, true);
    m_fixture.AddUser("Bob", 12, true);
    m_fixture.StoreCurrentUser("Bob", 12);
    CHotSyncUser user;
    // Validation returns 0 for success and -1 for failure. Bob is stored while Alice comes first
    // in the library, so opening Bob's data proves the stored user decides.
    EXPECT_EQ(m_selection.ValidateUser(user), 0);
    EXPECT_EQ(user, (CHotSyncUser{"Bob", 12}));
    ASSERT_NE(FileCatalog(), nullptr);
    EXPECT_EQ(FileCatalog()->FilePath(), m_fixture.DataFolder("Bob") + "files.dat");
    EXPECT_TRUE(m_fixture.Boxes().Shown().empty());
}

TEST_F(CUserSelectionTest, UnsynchronisedUserIsToldAndMayPickAnother) {
    m_fixture.AddUser("Alice", 11, false);
    m_fixture.AddUser("Bob", 12, true);
    m_fixture.StoreCurrentUser("Alice", 11);
    // One answer is enough for two boxes: the HotSync message only informs, and the offer to
    // choose another user is the question.
    m_fixture.Boxes().QueueAnswer(true);
    m_chooser.m_picks = {"Bob"};
    CHotSyncUser user;
    EXPECT_EQ(m_selection.ValidateUser(user), 0);
    EXPECT_EQ(m_fixture.Boxes().Texts(),
              (std::vector<std::string>{MustRunHotSyncMessage("Alice"), kMsgChooseAnotherUser}));
    EXPECT_EQ(user, (CHotSyncUser{"Bob", 12}));
    EXPECT_EQ(Stored(), user);
    EXPECT_EQ(FileCatalog()->FilePath(), m_fixture.DataFolder("Bob") + "files.dat");
}

TEST_F(CUserSelectionTest, ValidationFailsOnNoOrCancel) {
    m_fixture.AddUser("Alice", 11, false);
    m_fixture.AddUser("Bob", 12, false);
    m_fixture.StoreCurrentUser("Alice", 11);
    CHotSyncUser user;
    // Answering no ends the validation before the chooser is reached, which is why the count of
    // offers below comes from the second call alone.
    m_fixture.Boxes().QueueAnswer(false);
    EXPECT_EQ(m_selection.ValidateUser(user), -1);

    m_fixture.Boxes().QueueAnswer(true);
    m_fixture.Boxes().QueueAnswer(true);
    // The second call runs Alice fails, yes, Bob picked, Bob fails, yes, then an empty pick that
    // cancels. Two answers and two picks are used up, and no catalog is left open.
    m_chooser.m_picks = {"Bob", ""};
    EXPECT_EQ(m_selection.ValidateUser(user), -1);
    EXPECT_EQ(m_chooser.m_offers.size(), 2u) << "asked again after Bob failed too";
    EXPECT_EQ(FileCatalog(), nullptr);
    EXPECT_EQ(m_fixture.Boxes().UnansweredQuestions(), 0u);
}

TEST_F(CUserSelectionTest, DamagedCatalogIsNamedAndNotOverwritten) {
    m_fixture.AddUser("Alice", 11, true);
    m_fixture.StoreCurrentUser("Alice", 11);
    const std::string files = m_fixture.DataFolder("Alice") + "files.dat";
    WriteBytes(files, {0xFF, 0xFF});
    m_fixture.Boxes().QueueAnswer(false);
    CHotSyncUser user;
    EXPECT_EQ(m_selection.ValidateUser(user), -1);
    ASSERT_FALSE(m_fixture.Boxes().Texts().empty());
    EXPECT_NE(m_fixture.Boxes().Texts()[0].find("files.dat"), std::string::npos);
    // The two bytes must survive the failed load; a new catalog written in their place would
    // destroy what the user might still recover.
    EXPECT_EQ(ReadBytes(files), (std::vector<std::uint8_t>{0xFF, 0xFF}));
}
