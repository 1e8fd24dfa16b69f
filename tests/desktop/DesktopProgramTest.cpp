// The ovdesktop program as a user or a script starts it.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include <QImage>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include "catalog/CFileCatalog.h"
#include "catalog/COVDeskConfig.h"
#include "catalog/CardKind.h"
#include "catalog/EntryFlags.h"
#include "platform/hotsync/CHotSyncLock.h"
#include "platform/ipc/CNamedMutex.h"
#include "platform/registry/CRegistryKey.h"
#include "platform/windows/CWindowList.h"
#include "tests/support/DesktopFixture.h"
#include "tests/support/RunCommand.h"

namespace {

using namespace std::chrono_literals;

class DesktopProgramTest : public testing::Test {
protected:
    void SetUp() override { setenv("ORVANE_NONINTERACTIVE", "1", 1); }

    static CommandResult Run(const std::vector<std::string>& args) {
        return RunCommand(ORVANE_OVDESKTOP_PROGRAM_PATH, args);
    }

    CDesktopFixture m_fixture;
};

} // namespace

// Help, version and a bad option are answered before any display server is asked for: in a
// terminal over ssh, and with a DISPLAY that names no running server. Qt's own options are
// accepted beside the program's, and listed by --help-all only.
TEST_F(DesktopProgramTest, OptionsAreAnsweredWithoutADisplayServer) {
    struct SCase {
        const char* szDisplay; // none: unset
        std::vector<std::string> args;
        int nExitCode;
        std::string strOut;
        std::string strErr;
        std::string strNotOut = "--platform";
    };
    const SCase cases[] = {
        {nullptr, {"--help"}, 0, "--screenshot <FILE>", ""},
        {nullptr, {"--help-all"}, 0, "--screenshot <FILE>", "", "--bogus"},
        {nullptr, {"--help-all"}, 0, "--platform <platformName[:options]>", "", "--bogus"},
        {nullptr, {"--help-all"}, 0, "--style <style>", "", "--bogus"},
        {nullptr, {"--version"}, 0, "1.04", ""},
        {nullptr, {"-style", "Fusion", "-platform", "offscreen", "--version"}, 0, "1.04", ""},
        {nullptr, {"-reverse", "-style=Fusion", "--help"}, 0, "--screenshot <FILE>", ""},
        {nullptr, {"--bogus"}, 2, "", "bogus"},
        {nullptr, {"--help"}, 0, "[FILE...]", ""},
        {":4242", {"--help"}, 0, "--screenshot <FILE>", ""},
        {":4242", {"--help-all"}, 0, "--platform <platformName[:options]>", "", "--bogus"},
        {":4242", {"--bogus"}, 2, "", "bogus"},
    };
    const std::string platform = qEnvironmentVariable("QT_QPA_PLATFORM").toStdString();
    unsetenv("QT_QPA_PLATFORM");
    unsetenv("WAYLAND_DISPLAY");
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.args.front() + " with DISPLAY " +
                     (test.szDisplay ? test.szDisplay : "unset"));
        if (test.szDisplay != nullptr) {
            setenv("DISPLAY", test.szDisplay, 1);
        } else {
            unsetenv("DISPLAY");
        }
        const CommandResult result = Run(test.args);
        EXPECT_EQ(result.exitCode, test.nExitCode) << result.err;
        EXPECT_NE(result.out.find(test.strOut), std::string::npos) << result.out;
        EXPECT_NE(result.err.find(test.strErr), std::string::npos) << result.err;
        EXPECT_EQ(result.out.find(test.strNotOut), std::string::npos) << result.out;
    }
    unsetenv("DISPLAY");
    if (!platform.empty()) {
        setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
    }
}

TEST_F(DesktopProgramTest, ScreenshotShowsTheWindowAndSavesTheViewState) {
    m_fixture.AddUser("Alice", 11, true);
    m_fixture.WriteCards("Alice", kCardKindSd, kCardKindNone);
    m_fixture.WriteCatalog("Alice", 3);
    CTempDir out;
    const std::string png = out.File("window.png");
    // Qt's own options reach Qt.
    const CommandResult result = Run({"-style", "Fusion", "--screenshot", png});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find(png), std::string::npos) << result.out;
    const QImage image(QString::fromStdString(png));
    EXPECT_GT(image.width(), 300);
    COVDeskConfig saved(m_fixture.DataFolder("Alice"));
    EXPECT_EQ(saved.m_nStorageFilter, 3) << "the view state was saved";
    EXPECT_EQ(saved.m_nSelectedNodeKind, 1);
    EXPECT_EQ(saved.m_strCard1Name, "SD Card");
}

// A runtime folder that another user could reach, and a users list that cannot be read, stop
// the program with a message naming the folder or file, not with an abort.
TEST_F(DesktopProgramTest, RefusesToStartOnAnUnsafeRuntimeFolderOrADamagedUsersList) {
    m_fixture.AddUser("Alice", 11, true);
    const std::string runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string folder = runtime + "/orvane";
    namespace fs = std::filesystem;
    const struct {
        const char* what;
        std::function<void()> make;
    } unsafe[] = {
        {"open to others",
         [&] { fs::create_directory(folder), fs::permissions(folder, fs::perms::all); }},
        {"a link",
         [&] {
             fs::create_directory(runtime + "/elsewhere"),
                 fs::create_directory_symlink(runtime + "/elsewhere", folder);
         }},
        {"a plain file", [&] { std::ofstream(folder) << "x"; }},
    };
    for (const auto& place : unsafe) {
        fs::remove_all(folder);
        place.make();
        const CommandResult run = Run({"--screenshot", "/dev/null"});
        EXPECT_EQ(run.exitCode, 1) << place.what;
        EXPECT_NE(run.err.find("orvane: message: Orvane cannot start: " + folder +
                               " is not a private folder of this user"),
                  std::string::npos)
            << place.what << ": " << run.err;
    }
    fs::remove_all(folder);

    const std::string list = std::string(std::getenv("XDG_DATA_HOME")) + "/hotsync/users.list";
    std::ofstream(list, std::ios::app) << "7\tno name\n";
    const CommandResult damaged = Run({"--screenshot", "/dev/null"});
    EXPECT_EQ(damaged.exitCode, 1);
    EXPECT_NE(damaged.err.find("The HotSync users list cannot be read: " + list + ":"),
              std::string::npos)
        << damaged.err;
}

// A registry file that cannot be parsed is named with the line at fault, as `orvane reg` names
// it, instead of showing up as "Failed Validate user".
TEST_F(DesktopProgramTest, RefusesToStartOnAMalformedRegistryNamingItsLine) {
    m_fixture.AddUser("Alice", 11, true);
    m_fixture.StoreCurrentUser("Alice", 11);
    const std::string registry =
        std::string(std::getenv("XDG_CONFIG_HOME")) + "/orvane/registry.reg";
    std::ifstream before(registry);
    const auto lines = std::count(std::istreambuf_iterator<char>(before), {}, '\n');
    std::ofstream(registry, std::ios::app) << "[HKEY_CURRENT_USER\\Software\n";
    const CommandResult run = Run({"--screenshot", "/dev/null"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("orvane: message: The registry cannot be read: " + registry + ":" +
                           std::to_string(lines + 1) + ": "),
              std::string::npos)
        << run.err;
    EXPECT_EQ(run.err.find("Failed Validate user"), std::string::npos) << run.err;
}

// Converter plug-ins that crash or end the process while they load or answer, hang, or list
// 100,000 extensions neither end the program nor keep it from starting: each is named once, and
// the next start asks none of them again.
TEST_F(DesktopProgramTest, StartsBesideHostilePluginsNamingEachOnce) {
    m_fixture.AddUser("Alice", 11, true);
    ::setenv("ORVANE_PLUGIN_TIME_LIMIT_MS", "1000", 1);
    CTempDir modules;
    std::vector<std::string> paths;
    CRegistryKey key;
    for (const char* name : {"crash-load", "hang-OV_GetExtensions", "exit-OV_IsModuleInstalled",
                             "many-OV_GetExtensions"}) {
        paths.push_back(modules.File(std::string(name) + ".so"));
        std::filesystem::copy_file(ORVANE_OVHOSTILECVT_PATH, paths.back());
        ASSERT_EQ(key.Create(std::string("Software\\Orvane\\Converters\\") + name),
                  ERegResult::Success);
        ASSERT_EQ(key.WriteString("FilePath", paths.back()), ERegResult::Success);
    }
    const auto count = [](const std::string& text, const std::string& part) {
        std::size_t found = 0;
        for (std::size_t at = text.find(part); at != std::string::npos;
             at = text.find(part, at + 1)) {
            ++found;
        }
        return found;
    };
    const CommandResult first =
        RunCommand(ORVANE_OVDESKTOP_PROGRAM_PATH, {"--screenshot", modules.File("shot.png")}, 60s);
    EXPECT_EQ(first.exitCode, 0) << first.err;
    const CommandResult second =
        RunCommand(ORVANE_OVDESKTOP_PROGRAM_PATH, {"--screenshot", modules.File("shot.png")}, 60s);
    EXPECT_EQ(second.exitCode, 0) << second.err;
    for (const std::string& path : paths) {
        EXPECT_EQ(count(first.err, path), 1u) << path << " in\n" << first.err;
        EXPECT_EQ(count(second.err, path), 0u) << path << " in\n" << second.err;
    }
    ::unsetenv("ORVANE_PLUGIN_TIME_LIMIT_MS");
}

// One program, one window: files named at the start are installed once the window is up; a
// later start hands its files to the running copy's window and ends at once, and the running
// copy installs them.
TEST_F(DesktopProgramTest, FilesGivenAtStartOrToTheRunningCopyAreInstalled) {
    m_fixture.AddUser("Alice", 11, true);
    CTempDir pc;
    for (const char* name : {"Game.prc", "Book.pdb"}) {
        std::ofstream(pc.File(name)) << "a Palm file";
    }
    const auto pending = [&] {
        CFileCatalog catalog(m_fixture.DataFolder("Alice"));
        std::vector<std::string> names;
        if (catalog.Load()) {
            for (const CFileEntry* entry = catalog.GetFirst(); entry != nullptr;
                 entry = catalog.GetNext()) {
                if ((entry->m_dwFlags & OV_ENTRY_NEW) != 0) {
                    names.push_back(entry->m_strName);
                }
            }
        }
        return names;
    };
    const CommandResult shot = Run({"--screenshot", pc.File("shot.png"), pc.File("Game.prc")});
    ASSERT_EQ(shot.exitCode, 0) << shot.err;
    EXPECT_EQ(pending(), std::vector<std::string>{"Game"});

    QProcess running;
    running.start(QString::fromStdString(ORVANE_OVDESKTOP_PROGRAM_PATH), {});
    ASSERT_TRUE(running.waitForStarted());
    const CWindowList windows;
    std::optional<CWindowHandle> window;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (window = windows.FindWindowByClass("OVDesktopMainFrame")).has_value(); },
        20000));
    const CommandResult second = Run({pc.File("Book.pdb")});
    EXPECT_EQ(second.exitCode, 0) << second.err;
    EXPECT_EQ(second.err, "");
    const CommandResult raiseOnly = Run({});
    EXPECT_EQ(raiseOnly.exitCode, 0) << raiseOnly.err;
    EXPECT_TRUE(QTest::qWaitFor([&] { return pending().size() == 2; }, 20000));
    EXPECT_EQ(pending(), (std::vector<std::string>{"Book", "Game"}));
    // The HotSync's way to end it: it saves and ends before the close returns.
    EXPECT_EQ(windows.SendCloseMessage(*window), WindowCloseResult::Closed);
    EXPECT_TRUE(running.waitForFinished(20000));
    EXPECT_EQ(running.exitCode(), 0) << running.readAllStandardError().toStdString();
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
        EXPECT_EQ(second.err, "orvane: message: Orvane Pro Desktop is already running.\n")
            << "a second copy says why it ends";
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
