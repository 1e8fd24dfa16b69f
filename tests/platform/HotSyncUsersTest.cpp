#include "platform/hotsync/HotSyncUserData.h"
#include "platform/hotsync/InstallAide.h"
#include "platform/ipc/XdgPaths.h"

#include <filesystem>
#include <gtest/gtest.h>

#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

class HotSyncUsersTest : public ::testing::Test {
protected:
    std::string Root() const { return HotSyncRootFolder() + "/"; }

    CTempHome m_home;
};

TEST_F(HotSyncUsersTest, UsersAreListedInTheOrderTheyWereAdded) {
    EXPECT_EQ(GetHotSyncUserCount(), 0);
    ASSERT_EQ(AddHotSyncUser("Zoe", 77), 0);
    ASSERT_EQ(AddHotSyncUser("Adam Smith", 12), 0);
    EXPECT_EQ(GetHotSyncUserCount(), 2);

    std::uint32_t id = 0;
    EXPECT_EQ(GetHotSyncUserId(0, id), 0);
    EXPECT_EQ(id, 77u);
    EXPECT_EQ(GetHotSyncUserId(1, id), 0);
    EXPECT_EQ(id, 12u);
    EXPECT_EQ(GetHotSyncUserId(2, id), kUserDataNotFound);

    std::string text;
    EXPECT_EQ(GetHotSyncUserName(12, text), 0);
    EXPECT_EQ(text, "Adam Smith");
    EXPECT_EQ(GetHotSyncUserFolder(12, text), 0);
    EXPECT_EQ(text, "Adam Smith");
    EXPECT_EQ(GetHotSyncUserName(5, text), kUserDataNotFound);

    // The user data folder is root + user folder + "Orvane/", nothing inserted.
    std::string root;
    EXPECT_EQ(GetHotSyncRootFolder(root), 0);
    EXPECT_EQ(root, Root());
    EXPECT_TRUE(fs::is_directory(root + text));
    EXPECT_EQ(GetHotSyncUserFolderPath(12, text), 0);
    EXPECT_EQ(text, Root() + "Adam Smith/");

    EXPECT_EQ(RemoveHotSyncUser(77), 0);
    EXPECT_EQ(RemoveHotSyncUser(77), kUserDataNotFound);
    EXPECT_EQ(GetHotSyncUserCount(), 1);
    EXPECT_TRUE(fs::is_directory(Root() + "Zoe"));
}

TEST_F(HotSyncUsersTest, FolderNamesStayInsideTheRootFolder) {
    const std::pair<const char*, const char*> cases[] = {
        {"../../etc", "_._.._etc"}, {"..", "_."}, {"a/b", "a_b"}, {"A/B", "A_B2"}};
    std::uint32_t id = 1;
    for (const auto& [name, folder] : cases) {
        ASSERT_EQ(AddHotSyncUser(name, id), 0) << name;
        std::string got;
        EXPECT_EQ(GetHotSyncUserFolder(id, got), 0);
        EXPECT_EQ(got, folder) << name;
        ++id;
    }
    std::string error;
    EXPECT_EQ(AddHotSyncUser("", 50, &error), kUserDataRefused);
    EXPECT_EQ(AddHotSyncUser("tab\there", 51), kUserDataRefused);
    EXPECT_EQ(AddHotSyncUser(std::string(64, 'x'), 52), kUserDataRefused);
    EXPECT_EQ(AddHotSyncUser("a/b", 53, &error), kUserDataRefused);
    EXPECT_NE(error.find("exists already"), std::string::npos);
    EXPECT_EQ(AddHotSyncUser("New", 1), kUserDataRefused);
}

TEST_F(HotSyncUsersTest, AMalformedListIsAFailureNotAUser) {
    fs::create_directories(Root());
    for (const std::string text : {"12\tFolder\n", "x\tFolder\tName\n", "1\t..\tName\n",
                                   "99999999999\tF\tName\n", "1\ta/b\tName\n"}) {
        WriteBytes(Root() + "users.list", {text.begin(), text.end()});
        std::uint32_t id = 0;
        EXPECT_EQ(GetHotSyncUserCount(), 0) << text;
        EXPECT_EQ(GetHotSyncUserId(0, id), kUserDataBadList) << text;
        EXPECT_EQ(AddHotSyncUser("New", 5), kUserDataBadList) << text;
        const auto bytes = ReadBytes(Root() + "users.list");
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), text);
    }
}

TEST_F(HotSyncUsersTest, InstallAideQueuesAndWithdrawsCopies) {
    ASSERT_EQ(AddHotSyncUser("Jo", 3), 0);
    const std::string game = m_home.Path() + "/Game.prc";
    WriteBytes(game, {1, 2, 3});

    EXPECT_EQ(QueueFileForInstall("Jo", game), 0);
    std::string queue;
    ASSERT_EQ(GetInstallQueueFolder(3, queue), 0);
    EXPECT_EQ(queue, Root() + "Jo/Install/");
    EXPECT_EQ(ReadBytes(queue + "Game.prc"), (std::vector<std::uint8_t>{1, 2, 3}));
    WriteBytes(game, {4});
    EXPECT_EQ(QueueFileForInstall("Jo", game), 0);
    EXPECT_EQ(ReadBytes(queue + "Game.prc"), (std::vector<std::uint8_t>{4}));

    EXPECT_EQ(QueueFileForInstall("Nobody", game), kInstallAideNoUser);
    EXPECT_EQ(QueueFileForInstall("Jo", m_home.Path() + "/missing.prc"), kInstallAideBadFile);
    EXPECT_EQ(QueueFileForInstall("Jo", m_home.Path()), kInstallAideBadFile);
    EXPECT_EQ(QueueFileForInstall("Jo", m_home.Path() + "/.."), kInstallAideBadFile);

    EXPECT_EQ(WithdrawFileFromInstall("Jo", "/elsewhere/Game.prc"), 0);
    EXPECT_FALSE(fs::exists(queue + "Game.prc"));
    EXPECT_EQ(WithdrawFileFromInstall("Jo", game), kInstallAideNotQueued);
    EXPECT_EQ(WithdrawFileFromInstall("Jo", "/x/.."), kInstallAideBadFile);
    EXPECT_EQ(WithdrawFileFromInstall("Nobody", game), kInstallAideNoUser);
}

} // namespace
