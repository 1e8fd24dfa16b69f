// The ovdesktop program as a user or a script starts it.
#include <filesystem>

#include <QImage>

#include <gtest/gtest.h>

#include "catalog/COVDeskConfig.h"
#include "catalog/CardKind.h"
#include "platform/hotsync/CHotSyncLock.h"
#include "platform/ipc/CNamedMutex.h"
#include "tests/desktop/DesktopFixture.h"
#include "tests/support/RunCommand.h"

namespace {

class DesktopProgramTest : public testing::Test {
protected:
    void SetUp() override { setenv("ORVANE_NONINTERACTIVE", "1", 1); }

    static CommandResult Run(const std::vector<std::string>& args) {
        return RunCommand(ORVANE_OVDESKTOP_PROGRAM_PATH, args);
    }

    CDesktopFixture m_fixture;
};

} // namespace

// Help and version work on a machine without a display, as in a terminal over ssh.
TEST_F(DesktopProgramTest, HelpAndVersion) {
    const std::string platform = qEnvironmentVariable("QT_QPA_PLATFORM").toStdString();
    unsetenv("QT_QPA_PLATFORM");
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    const CommandResult help = Run({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("--screenshot <FILE>"), std::string::npos) << help.out;
    const CommandResult version = Run({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_NE(version.out.find("1.04"), std::string::npos) << version.out;
    if (!platform.empty()) {
        setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
    }
    const CommandResult wrong = Run({"--no-such-option"});
    EXPECT_EQ(wrong.exitCode, 2);
    EXPECT_NE(wrong.err.find("no-such-option"), std::string::npos) << wrong.err;
}

TEST_F(DesktopProgramTest, ScreenshotShowsTheWindowAndSavesTheViewState) {
    m_fixture.AddUser("Alice", 11, true);
    m_fixture.WriteCards("Alice", kCardKindSd, kCardKindNone);
    m_fixture.WriteCatalog("Alice", 3);
    CTempDir out;
    const std::string png = out.File("window.png");
    const CommandResult result = Run({"--screenshot", png});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find(png), std::string::npos) << result.out;
    const QImage image(QString::fromStdString(png));
    EXPECT_GT(image.width(), 300);
    COVDeskConfig saved(m_fixture.DataFolder("Alice"));
    EXPECT_EQ(saved.m_nStorageFilter, 3) << "the view state was saved";
    EXPECT_EQ(saved.m_nSelectedNodeKind, 1);
    EXPECT_EQ(saved.m_strCard1Name, "SD Card");
}

TEST_F(DesktopProgramTest, RefusesToStartWithoutDataOrBesideAnotherCopyOrAHotSync) {
    const CommandResult noUser = Run({"--screenshot", "/dev/null"});
    EXPECT_EQ(noUser.exitCode, 1);
    EXPECT_NE(noUser.err.find("orvane: message: Failed Validate user"), std::string::npos)
        << noUser.err;

    m_fixture.AddUser("Alice", 11, true);
    {
        CNamedMutex other("OVPROAPP");
        const CommandResult second = Run({"--screenshot", "/dev/null"});
        EXPECT_EQ(second.exitCode, 1);
        EXPECT_EQ(second.err, "") << "a second copy ends silently";
    }
    {
        CHotSyncLock hotSync;
        ASSERT_TRUE(hotSync.IsHeld());
        const CommandResult during = Run({"--screenshot", "/dev/null"});
        EXPECT_EQ(during.exitCode, 1);
        EXPECT_NE(during.err.find(
                      "orvane: message: You cannot run OVDesktop while a hotsync is taking place."),
                  std::string::npos)
            << during.err;
    }
}
