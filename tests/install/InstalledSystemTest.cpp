// The system as `cmake --install` puts it into a prefix: every program and module found from
// there, with nothing of the build tree on the search paths.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/RunCommand.h"
#include "tests/support/TempDir.h"
#ifdef ORVANE_OVDTGCVT_PATH
#include "tests/support/ConverterPrograms.h"
#endif

namespace fs = std::filesystem;

namespace {

// The programs' searches see the prefix and the system, never the build tree.
class CInstalledEnvironment {
public:
    explicit CInstalledEnvironment(const std::string& prefix) {
        Save("PATH", prefix + "/bin:/usr/bin:/bin");
        Save("LD_LIBRARY_PATH", {});
        Save("QT_PLUGIN_PATH", {});
        Save("QT_QPA_PLATFORM", "offscreen");
        Save("ORVANE_NONINTERACTIVE", "1");
    }
    ~CInstalledEnvironment() {
        for (const auto& [name, value] : m_saved) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
    }
    CInstalledEnvironment(const CInstalledEnvironment&) = delete;
    CInstalledEnvironment& operator=(const CInstalledEnvironment&) = delete;

private:
    void Save(const std::string& name, const std::optional<std::string>& value) {
        const char* old = std::getenv(name.c_str());
        m_saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        if (value) {
            setenv(name.c_str(), value->c_str(), 1);
        } else {
            unsetenv(name.c_str());
        }
    }

    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

class InstalledSystemTest : public testing::Test {
protected:
    void SetUp() override {
        const CommandResult install = RunCommand(
            ORVANE_CMAKE_COMMAND, {"--install", ORVANE_BUILD_ROOT, "--prefix", m_prefix.Path()});
        ASSERT_EQ(install.exitCode, 0) << install.out << install.err;
    }

    std::string Installed(const std::string& relative) const { return m_prefix.File(relative); }
    // The one file of that name below the prefix; empty when there is none.
    std::string FindInstalled(const std::string& name) const {
        for (const auto& entry : fs::recursive_directory_iterator(m_prefix.Path())) {
            if (entry.path().filename() == name) {
                return entry.path().string();
            }
        }
        return {};
    }
    static bool HasTool(const std::string& tool) {
        return RunCommand("/bin/sh", {"-c", "command -v " + tool}).exitCode == 0;
    }

    CTempDir m_prefix;
    CTempHome m_home;
};

} // namespace

TEST_F(InstalledSystemTest, SyncsAndShowsTheWindowFromThePrefix) {
    const std::string conduit = FindInstalled("OVSync.so");
    ASSERT_FALSE(conduit.empty());
    EXPECT_EQ(fs::path(conduit).parent_path(),
              fs::path(FindInstalled("libovsyncmgr.so")).parent_path())
        << "the conduit lies beside the Sync Manager library";
    EXPECT_EQ(fs::path(conduit).parent_path().filename(), "orvane");
    const CommandResult libraries = RunCommand("/usr/bin/ldd", {conduit});
    EXPECT_EQ(libraries.out.find("not found"), std::string::npos) << libraries.out;
    EXPECT_NE(libraries.out.find(Installed("")), std::string::npos)
        << "the Sync Manager library is found in the prefix: " << libraries.out;

    CInstalledEnvironment environment(m_prefix.Path());
    const std::string hotsync = Installed("bin/hotsync");
    const std::string device = m_home.Path() + "/palm";
    ASSERT_EQ(RunCommand(hotsync, {"user", "add", "Ann"}).exitCode, 0);
    const CommandResult created =
        RunCommand(hotsync, {"device", "create", device, "--user", "Ann", "--card1", "sd"});
    ASSERT_EQ(created.exitCode, 0) << created.err;
    const CommandResult sync = RunCommand(hotsync, {"sync", "--user", "Ann", "--device", device});
    ASSERT_EQ(sync.exitCode, 0) << sync.out << sync.err;
    EXPECT_NE(sync.out.find("(" + conduit + ")"), std::string::npos)
        << "the installed conduit ran: " << sync.out;

    const std::string data = m_home.Path() + "/.local/share/hotsync/Ann/Orvane";
    const CommandResult listed =
        RunCommand(Installed("bin/orvane"), {"list", "--data", data, "--kind", "applications"});
    EXPECT_EQ(listed.exitCode, 0) << listed.err;
    EXPECT_FALSE(listed.out.empty());

#ifdef ORVANE_OVDESKTOP_PROGRAM_PATH
    const std::string png = m_home.Path() + "/window.png";
    const CommandResult shot = RunCommand(Installed("bin/ovdesktop"), {"--screenshot", png});
    EXPECT_EQ(shot.exitCode, 0) << shot.out << shot.err;
    EXPECT_TRUE(fs::is_regular_file(png));
#endif
}

// The udev rule that lets the user at the machine open a USB handheld lies where udev reads a
// package's rules (with the prefix /usr).
TEST_F(InstalledSystemTest, TheUdevRuleForUsbHandheldsIsInstalled) {
    const std::string rule = Installed("lib/udev/rules.d/60-orvane-palm-handhelds.rules");
    ASSERT_TRUE(fs::is_regular_file(rule));
    EXPECT_EQ(ReadBytes(rule), ReadBytes(ORVANE_UDEV_RULE));
}

// The systemd user unit starts the HotSync service from the prefix the install put it in, and
// the conduit's registration lies beside it.
TEST_F(InstalledSystemTest, TheHotSyncServiceUnitAndTheConduitRegistrationAreInstalled) {
    const std::string unit = Installed("lib/systemd/user/hotsync-serve.service");
    ASSERT_TRUE(fs::is_regular_file(unit));
    const std::vector<std::uint8_t> bytes = ReadBytes(unit);
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_NE(text.find("\nExecStart=" + Installed("bin/hotsync") + " serve\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("\nWantedBy=default.target\n"), std::string::npos) << text;
    EXPECT_TRUE(
        fs::is_regular_file(fs::path(FindInstalled("OVSync.so")).replace_extension(".conduit")));
}

#ifdef ORVANE_OVDESKTOP_PROGRAM_PATH
TEST_F(InstalledSystemTest, DesktopEntryAndMetainfoAreValid) {
    const std::string entry = Installed("share/applications/org.orvane.ovdesktop.desktop");
    const std::string metainfo = Installed("share/metainfo/org.orvane.ovdesktop.metainfo.xml");
    ASSERT_TRUE(fs::is_regular_file(entry));
    ASSERT_TRUE(fs::is_regular_file(metainfo));
    EXPECT_TRUE(fs::is_regular_file(Installed("share/icons/hicolor/scalable/apps/ovdesktop.svg")));
    // "Open With" offers the program for Palm files (.prc, .pdb, .pqa and the kinds of Palm
    // database shared-mime-info tells by their content), and hands it the chosen files.
    std::ifstream lines(entry);
    std::string line;
    std::string mimeTypes;
    std::string exec;
    while (std::getline(lines, line)) {
        if (line.rfind("MimeType=", 0) == 0) {
            mimeTypes = line.substr(9);
        } else if (line.rfind("Exec=", 0) == 0) {
            exec = line.substr(5);
        }
    }
    EXPECT_EQ(exec, "ovdesktop %F");
    EXPECT_EQ(mimeTypes, "application/vnd.palm;application/x-palm-database;"
                         "application/x-aportisdoc;application/x-mobipocket-ebook;");
    std::ifstream known("/usr/share/mime/types");
    if (known) {
        const std::string types((std::istreambuf_iterator<char>(known)), {});
        for (const char* type : {"application/vnd.palm\n", "application/x-aportisdoc\n",
                                 "application/x-mobipocket-ebook\n"}) {
            EXPECT_NE(types.find(type), std::string::npos)
                << type << " is no shared-mime-info type";
        }
    }
    if (HasTool("desktop-file-validate")) {
        // Hints count as faults: a clean entry prints nothing.
        const CommandResult checked = RunCommand("/usr/bin/env", {"desktop-file-validate", entry});
        EXPECT_EQ(checked.exitCode, 0) << checked.out << checked.err;
        EXPECT_EQ(checked.out + checked.err, "");
    }
    if (HasTool("appstreamcli")) {
        const CommandResult checked =
            RunCommand("/usr/bin/env", {"appstreamcli", "validate", "--no-net", metainfo});
        EXPECT_EQ(checked.exitCode, 0) << checked.out << checked.err;
    }
}
#endif

#ifdef ORVANE_OVDTGCVT_PATH
// The plug-ins lie beside the conduit and the converter programs in folders of their own there;
// registered from the prefix, all three plug-ins are installed.
TEST_F(InstalledSystemTest, ConverterPlugInsAndProgramsRegisterFromThePrefix) {
    const std::string modules = fs::path(FindInstalled("OVSync.so")).parent_path().string();
    // The plug-in host, which asks each module what it is, lies beside them.
    EXPECT_TRUE(fs::is_regular_file(modules + "/ovpluginhost"));
    CInstalledEnvironment environment(m_prefix.Path());
    const std::string orvane = Installed("bin/orvane");
    for (const char* module : {"OVDtgCvt.so", "OVQOCvt.so", "OVPalmDocCvt.so"}) {
        const CommandResult registered =
            RunCommand(orvane, {"plugin", "register", modules + "/" + module});
        EXPECT_EQ(registered.exitCode, 0) << registered.err;
    }
    for (const std::string& program :
         {modules + "/Documents To Go/DocsToGo.exe", modules + "/QuickOffice/QuicksheetPC"}) {
        const CommandResult registered = RunCommand(program, {"--register"});
        EXPECT_EQ(registered.exitCode, 0) << program << registered.err;
    }
    const CommandResult listed = RunCommand(orvane, {"converters", "--json"});
    ASSERT_EQ(listed.exitCode, 0) << listed.err;
    EXPECT_NE(listed.out.find("\"notInstalled\": []"), std::string::npos) << listed.out;
    for (const char* name : {"DocsToGo", "QuickOffice", "PalmDoc"}) {
        EXPECT_NE(listed.out.find(std::string("\"registryName\": \"") + name + "\""),
                  std::string::npos)
            << name;
    }
    // Listing the converters asked QuickOffice whether it is installed, which started its server.
    EXPECT_EQ(StopConverterPrograms(m_home.Path()), 0u);
    RunCommand(modules + "/QuickOffice/QuicksheetPC", {"--unregister"});
}
#endif
