// OVDtgCvt.so through the desktop program's loader, with a recording stand-in for the converter
// program (a script that logs how it was started) and with the real DocsToGo.exe.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include <sys/stat.h>

#include "handheld/pdb/PalmDatabaseFile.h"
#include "platform/hotsync/HotSyncUserData.h"
#include "platform/registry/CRegistryKey.h"
#include "platform/windows/CWindowList.h"
#include "platform/windows/CWindowRegistration.h"
#include "tests/plugins/PluginFixture.h"
#include "tests/support/ConverterPrograms.h"

namespace {

constexpr const char* kName = "DocsToGo";

class DocsToGoPluginTest : public CPluginFixture {
protected:
    void SetUp() override {
        Register(ORVANE_OVDTGCVT_PATH);
        SetNumber(kName, "WindowWaitMs", 20);
        SetNumber(kName, "SlideWaitMs", 0);
    }
    // A test that stopped early leaves no converter program running.
    void TearDown() override { StopConverterPrograms(m_home.Path()); }

    // A program that appends how it was started to a log: "start N", then each argument on a
    // line of its own; a slow one first sleeps a while.
    std::string RecordingProgram(const std::string& relative, bool slow = false) const {
        const std::string path =
            WriteFile(relative, std::string("#!/bin/sh\n") + (slow ? "sleep 0.5\n" : "") +
                                    "{ echo \"start $#\"; for a in "
                                    "\"$@\"; do printf '%s\\n' \"$a\"; done; } >> " +
                                    Log() + "\n");
        ::chmod(path.c_str(), 0755);
        return path;
    }
    // A converter program that is this shell script.
    std::string ScriptedProgram(const std::string& script) const {
        const std::string path = WriteFile("DocsToGo.exe", "#!/bin/sh\n" + script);
        ::chmod(path.c_str(), 0755);
        return path;
    }
    std::string Log() const { return m_home.Path() + "/starts.log"; }
    // The log once it holds `lines` lines (the program runs on its own), or as it stands after
    // a few seconds.
    std::vector<std::string> Starts(std::size_t lines) const {
        std::vector<std::string> read = ReadLog();
        for (int i = 0; i < 100 && read.size() < lines; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            read = ReadLog();
        }
        return read;
    }
    std::vector<std::string> ReadLog() const {
        std::ifstream log(Log());
        std::vector<std::string> lines;
        for (std::string line; std::getline(log, line);) {
            lines.push_back(line);
        }
        return lines;
    }
    int Convert(const std::string& path) {
        auto registry = Load();
        std::string installedName;
        const int result = Plugin(*registry, kName).RunConversion(path, kUser, 0, installedName);
        EXPECT_EQ(installedName, "");
        return result;
    }
    bool IsInstalled() {
        auto registry = Load();
        return Plugin(*registry, kName).IsInstalled();
    }
};

} // namespace

TEST_F(DocsToGoPluginTest, RegistrationAndTheTablesItAnswers) {
    EXPECT_EQ(Text(kName, "FilePath"), ORVANE_OVDTGCVT_PATH);
    auto registry = Load();
    const CConverterPlugin& plugin = Plugin(*registry, kName);
    EXPECT_FALSE(plugin.IsInstalled()) << "no converter path yet";
    EXPECT_EQ(plugin.ModuleInfo(), "Documents To Go");
    EXPECT_EQ(plugin.VendorMessage(),
              "Please visit www.dataviz.com to obtain a version of DocsToGo to install.");
    EXPECT_EQ(plugin.Extensions(), (std::vector<std::string>{"doc", "txt", "xls", "csv", "ppt"}));
    EXPECT_EQ(plugin.Types(), (std::vector<std::uint32_t>{0x52434831, 0x52434831, 0x53544731,
                                                          0x53544731, 0x53535052}));
    EXPECT_EQ(plugin.Creators(), std::vector<std::uint32_t>(5, 0x44544750));
    const CommandResult notAPlugin = RunPluginCommand("register", "/bin/true");
    EXPECT_NE(notAPlugin.exitCode, 0);
}

TEST_F(DocsToGoPluginTest, TheConverterPathCountsWhenItNamesDocsToGoExe) {
    const struct {
        const char* path;
        bool installed;
    } cases[] = {
        {"/opt/Documents To Go/DocsToGo.exe", true},
        {"/opt/DocsToGo.exe.d/convert", true}, // only in a folder name
        {"/opt/Documents To Go/docstogo.exe", false},
        {"/opt/Documents To Go/DOCSTOGO.EXE", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SetText(kName, "DocsToGoPath", c.path);
        EXPECT_EQ(IsInstalled(), c.installed) << c.path;
    }
}

// The PC path reaches the program as one argument, unchanged: no shell or word splitting.
TEST_F(DocsToGoPluginTest, StartsTheProgramThenHandsItThePathAsOneArgument) {
    SetText(kName, "DocsToGoPath", RecordingProgram("DocsToGo.exe"));
    const std::string path = m_home.Path() + "/My \"Docs\" $(touch pwned)/Report 1.final.ppt";
    EXPECT_EQ(Convert(path), 1);
    // No window ever shows, so the plug-in waited five times before the second start.
    EXPECT_EQ(Starts(3), (std::vector<std::string>{"start 0", "start 1", path}));
    EXPECT_FALSE(std::filesystem::exists(m_home.Path() + "/pwned"));
}

// The start that hands the file over has ended when the conversion returns, so that a HotSync
// right after the install finds what the running program queued.
TEST_F(DocsToGoPluginTest, ARunningInstanceGetsTheFileWithoutAFreshStart) {
    SetText(kName, "DocsToGoPath", RecordingProgram("DocsToGo.exe", true));
    const CWindowRegistration window("DocsToGo", "Documents To Go", [] {});
    EXPECT_EQ(Convert("/docs/Budget.xls"), 1);
    EXPECT_EQ(ReadLog(), (std::vector<std::string>{"start 1", "/docs/Budget.xls"}));
}

// The HotSync user of the install reaches the program in its environment, on both starts.
TEST_F(DocsToGoPluginTest, TheProgramIsToldTheUserOfTheInstall) {
    SetText(kName, "DocsToGoPath",
            ScriptedProgram("echo \"$# $ORVANE_HOTSYNC_USER\" >> '" + Log() + "'\n"));
    EXPECT_EQ(Convert("/docs/Report.doc"), 1);
    EXPECT_EQ(Starts(2), (std::vector<std::string>{"0 Ann Example", "1 Ann Example"}));
}

// The start that hands the file over tells how the conversion went: a failure is no success,
// and the user is told what the program said.
TEST_F(DocsToGoPluginTest, AFailureTheProgramReportsIsNoConversion) {
    SetNumber(kName, "HandOverWaitMs", 300);
    const struct {
        const char* script; // after the start without a file, which ends at once
        const char* message;
    } cases[] = {
        {"echo 'DocsToGo.exe: the install queue is full' >&2; exit 1",
         "Documents To Go could not convert /docs/Report.doc: DocsToGo.exe: the install queue is "
         "full"},
        {"exit 3",
         "Documents To Go could not convert /docs/Report.doc: it ended with exit status 3"},
        {"sleep 1",
         "Documents To Go did not say within 300 ms whether it converted /docs/Report.doc; it is "
         "not recorded as installed."},
    };
    for (const auto& c : cases) {
        SetText(kName, "DocsToGoPath",
                ScriptedProgram(std::string("[ $# -eq 0 ] && exit 0\n") + c.script + "\n"));
        CPluginMessages messages;
        EXPECT_EQ(Convert("/docs/Report.doc"), 0) << c.script;
        EXPECT_EQ(messages.Take(), std::vector<std::string>{c.message}) << c.script;
    }
}

// A conversion that never ran is no success: the desktop program then tries the direct route.
TEST_F(DocsToGoPluginTest, FailsWhenThereIsNoConverterToStart) {
    {
        CPluginMessages messages;
        EXPECT_EQ(Convert("/docs/Report.doc"), 0) << "no converter path";
        EXPECT_TRUE(messages.Take().empty());
    }
    SetText(kName, "DocsToGoPath", m_home.Path() + "/gone/DocsToGo.exe");
    CPluginMessages messages;
    EXPECT_EQ(Convert("/docs/Report.doc"), 0) << "a program that cannot be started";
    const std::vector<std::string> shown = messages.Take();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].rfind("Documents To Go could not be started: ", 0), 0u) << shown[0];
    EXPECT_EQ(Convert("/docs/README"), 0) << "a path without a dot";
}

// The real converter program: one instance takes every file and queues its database.
TEST_F(DocsToGoPluginTest, TheConverterProgramQueuesItsDatabasesFromOneInstance) {
    SetText(kName, "DocsToGoPath", ORVANE_DOCSTOGO_PATH);
    SetNumber(kName, "WindowWaitMs", 200);
    SetNumber(kName, "WindowWaitCount", 50);
    const std::string report = WriteFile("docs/Report.doc", std::string(5000, 'R'));
    std::string lines;
    for (int i = 0; i < 400; ++i) {
        lines += "row " + std::to_string(i) + ",1,2\n";
    }
    const std::string sheet = WriteFile("docs/Sales.2024.csv", lines);
    EXPECT_EQ(Convert(report), 1);
    EXPECT_EQ(Convert(sheet), 1);
    for (int i = 0; i < 200 && QueuedFiles().size() < 2; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    const CWindowList windows;
    std::size_t instances = 0;
    for (const CWindowHandle& window : windows.EnumWindows()) {
        instances += windows.GetWindowClass(window) == std::optional<std::string>("DocsToGo");
    }
    EXPECT_EQ(instances, 1u);
    EXPECT_EQ(StopConverterPrograms(m_home.Path()), 0u);
    ASSERT_EQ(QueuedFiles(), (std::vector<std::string>{"Report.pdb", "Sales.pdb"}));

    const CPalmDatabase doc = LoadPalmDatabaseFile(QueuedFile("Report.pdb"));
    EXPECT_EQ(doc.m_strName, "Report");
    EXPECT_EQ(doc.m_dwCreator, 0x44544750u);
    EXPECT_EQ(doc.m_dwType, 0x52434831u);
    ASSERT_EQ(doc.m_records.size(), 2u) << "bytes in records of at most 4096";
    EXPECT_EQ(doc.m_records[0].m_data.size(), 4096u);

    const CPalmDatabase csv = LoadPalmDatabaseFile(QueuedFile("Sales.pdb"));
    EXPECT_EQ(csv.m_strName, "Sales");
    EXPECT_EQ(csv.m_dwType, 0x53544731u);
    std::string joined;
    for (const CPalmRecord& record : csv.m_records) {
        EXPECT_LE(record.m_data.size(), 4096u);
        EXPECT_EQ(record.m_data.back(), '\n') << "text records end at a line end";
        joined.append(record.m_data.begin(), record.m_data.end());
    }
    EXPECT_EQ(joined, lines);
    // An independent reader agrees.
    const CommandResult perl = RunCommand(
        "/usr/bin/perl", {"-MPalm::PDB", "-MPalm::Raw", "-e",
                          "my $p = Palm::PDB->new; $p->Load($ARGV[0]) or die; print "
                          "\"$p->{name} $p->{creator} $p->{type} \", scalar @{$p->{records}};",
                          QueuedFile("Sales.pdb")});
    EXPECT_EQ(perl.out, "Sales DTGP STG1 " + std::to_string(csv.m_records.size())) << perl.err;
}

// The program converts for the user of the install, whoever is current: also with two users
// and no current one, where it would not know whom to convert for.
TEST_F(DocsToGoPluginTest, TheConverterProgramConvertsForTheUserOfTheInstall) {
    SetText(kName, "DocsToGoPath", ORVANE_DOCSTOGO_PATH);
    SetNumber(kName, "WindowWaitMs", 200);
    SetNumber(kName, "WindowWaitCount", 50);
    ASSERT_EQ(AddHotSyncUser("Bob", 99), 0);
    EXPECT_EQ(Convert(WriteFile("docs/Report.doc", "report")), 1);
    CRegistryKey current;
    ASSERT_EQ(current.Create("Software\\Orvane\\User"), ERegResult::Success);
    ASSERT_EQ(current.WriteString("CurrentUser", "Bob"), ERegResult::Success);
    EXPECT_EQ(Convert(WriteFile("docs/Memo.doc", "memo")), 1); // the running program takes it

    EXPECT_EQ(StopConverterPrograms(m_home.Path()), 0u);
    EXPECT_EQ(QueuedFiles(), (std::vector<std::string>{"Memo.pdb", "Report.pdb"}));
    EXPECT_FALSE(std::filesystem::exists(m_home.Path() + "/.local/share/hotsync/Bob/Install"));
}

// A conversion that the program could not queue is no success, and the user is told why.
TEST_F(DocsToGoPluginTest, TheConverterProgramsFailureReachesTheUser) {
    SetText(kName, "DocsToGoPath", ORVANE_DOCSTOGO_PATH);
    SetNumber(kName, "WindowWaitMs", 200);
    SetNumber(kName, "WindowWaitCount", 50);
    const std::string queue = m_home.Path() + "/.local/share/hotsync/" + kUser + "/Install";
    WriteFile(queue.substr(m_home.Path().size() + 1), "not a folder");
    const std::string report = WriteFile("docs/Report.doc", "report");

    CPluginMessages messages;
    EXPECT_EQ(Convert(report), 0);
    const std::vector<std::string> shown = messages.Take();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].rfind("Documents To Go could not convert " + report + ": ", 0), 0u)
        << shown[0];
    EXPECT_NE(shown[0].find(queue + "/Report.pdb"), std::string::npos) << shown[0];
    EXPECT_NE(shown[0].find(std::strerror(ENOTDIR)), std::string::npos) << shown[0];
    EXPECT_EQ(StopConverterPrograms(m_home.Path()), 0u);
}
