// Converter plug-ins that crash, hang, end their process or answer beyond bounds while they are
// asked what they are, and a registry path that is a FIFO: `orvane converters` names each one
// once, lists the others, and asks nobody again while nothing changed.
#include <csignal>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/processes/CChildProcess.h"
#include "tests/plugins/PluginFixture.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A command that hangs fails the test instead of hanging it.
constexpr auto kCommandLimit = 30s;

// Counts matches that don't overlap, as each search resumes after the whole previous match: "aa"
// is found twice in "aaaa". `part` must not be empty, or the search would stay at the same
// position for ever.
std::size_t Occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos;
         at = text.find(part, at + part.size())) {
        ++count;
    }
    return count;
}

// Each test gives copies of one module different names, and the name picks the misbehaviour. The
// tests then judge the command by what it prints and by the log that each copy keeps beside
// itself. The log is written by whichever process runs the module, so it shows calls that the
// command's own output cannot.
class HostilePluginTest : public CPluginFixture {
protected:
    // The commands that the tests start inherit this variable. One second keeps the hanging
    // modules affordable and is the "1 s" that the expected messages quote.
    HostilePluginTest() { ::setenv("ORVANE_PLUGIN_TIME_LIMIT_MS", "1000", 1); }
    // The variable belongs to the whole test process, so it is taken back here for the tests that
    // follow. That also undoes the longer limit which one test sets itself.
    ~HostilePluginTest() override { ::unsetenv("ORVANE_PLUGIN_TIME_LIMIT_MS"); }

    // A copy of the hostile plug-in named ACTION-ENTRY.
    std::string CopyHostile(const std::string& name) const {
        // The name becomes the file name, which is what tells the copies apart. `copy_file` throws
        // when the target exists, so a test can use each name once.
        const std::string path = m_home.Path() + "/modules/" + name + ".so";
        fs::create_directories(m_home.Path() + "/modules");
        fs::copy_file(ORVANE_OVHOSTILECVT_PATH, path);
        return path;
    }
    // The copy, registered under its name.
    std::string AddHostile(const std::string& name) const {
        // The path goes straight into the registry and no entry point of the module runs, so even
        // a module that crashes on load can be registered this way.
        const std::string path = CopyHostile(name);
        SetText(name, "FilePath", path);
        return path;
    }
    // The module's log: "ENTRY PID" for its load and each call, by any process.
    static std::vector<std::string> Log(const std::string& module) {
        // A module that was never loaded has no log. The stream then fails to open and the result
        // is empty, which counts as zero calls.
        std::ifstream log(module + ".log");
        std::vector<std::string> lines;
        for (std::string line; std::getline(log, line);) {
            lines.push_back(line);
        }
        return lines;
    }
    // Loads count as well as entry point calls, so an unchanged number shows that the module was
    // not even loaded in between.
    static std::size_t Calls(const std::string& module) { return Log(module).size(); }
    // The process of the module's last call of the entry point, or 0.
    static pid_t LastCaller(const std::string& module, const std::string& entry) {
        pid_t pid = 0;
        for (const std::string& line : Log(module)) {
            // The space ends the entry's name, so a longer name with the same beginning does not
            // match. For "DllRegisterServer 4711" the number starts at index 18, one past the 17
            // letters and the space. Later lines overwrite earlier ones, which leaves the last
            // call.
            if (line.rfind(entry + " ", 0) == 0) {
                pid = static_cast<pid_t>(std::stoi(line.substr(entry.size() + 1)));
            }
        }
        return pid;
    }
    // Whether the process exists and has not ended (a zombie has ended).
    static bool IsRunning(pid_t pid) {
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string text;
        std::getline(stat, text);
        // The line reads "PID (NAME) STATE ...", and NAME may itself hold spaces and parentheses,
        // so the last ')' is the one to trust. In "4711 (a) b) Z 1" the state two places after it
        // is 'Z'. A process that is gone has no such file: the text stays empty and the answer is
        // false.
        const std::size_t close = text.rfind(')');
        return close != std::string::npos && close + 2 < text.size() && text[close + 2] != 'Z';
    }
    // Polls every 10 ms for up to 10 s, then asks once more for the result. The condition runs
    // several times, so it must bear being repeated.
    static bool Eventually(const std::function<bool()>& condition) {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (!condition() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(10ms);
        }
        return condition();
    }
    static CommandResult Orvane(const std::vector<std::string>& arguments) {
        return RunCommand(ORVANE_ORVANE_PATH, arguments, kCommandLimit);
    }
    static CommandResult Converters() { return Orvane({"converters", "--json"}); }
};

} // namespace

// Runs the listing three times against the same registry: first to see each module judged, then
// unchanged to see the answers reused, then with one file touched to see that module asked again.
// The order matters, as each run relies on what the one before has kept.
TEST_F(HostilePluginTest, EachHostileModuleIsNamedOnceAndLeftOutWhileTheOthersAreListed) {
    std::vector<std::string> hostile;
    for (const char* name :
         {"crash-load", "crash-OV_IsModuleInstalled", "crash-OV_GetModuleInfo",
          "crash-OV_GetExtensions", "hang-load", "hang-OV_IsModuleInstalled",
          "hang-OV_GetModuleInfo", "hang-OV_GetExtensions", "exit-load", "exit-OV_GetModuleInfo",
          "exit-OV_IsModuleInstalled", "many-OV_GetExtensions"}) {
        hostile.push_back(AddHostile(name));
    }
    const std::string fifo = m_home.Path() + "/modules/fifo.so";
    // Opening a FIFO for reading blocks until a writer comes, and none does here, so a plain open
    // would hang. The folder exists by now because the copies above created it.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    SetText("fifo", "FilePath", fifo);
    hostile.push_back(fifo);
    // This name asks for no misbehaviour, so the copy answers properly and must be the only one
    // listed.
    const std::string fine = AddHostile("fine");

    const CommandResult first = Converters();
    // Thirteen entries are left out, twelve copies and the FIFO, and the command still succeeds.
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const nlohmann::json listed = nlohmann::json::parse(first.out);
    ASSERT_EQ(listed["installed"].size(), 1u) << first.out.substr(0, 2000);
    EXPECT_EQ(listed["installed"][0]["filePath"], fine);
    EXPECT_EQ(listed["associations"].size(), 1u);
    ASSERT_EQ(listed["leftOut"].size(), hostile.size());
    for (const std::string& module : hostile) {
        // The full path is counted, so a module reported at two stages, or twice in one message,
        // fails here.
        EXPECT_EQ(Occurrences(first.err, module), 1u) << module << " in\n" << first.err;
    }
    // An abort is reported by the name of its signal, with the entry point that was running.
    EXPECT_NE(first.err.find("crash-OV_GetExtensions.so is damaged: it crashed in "
                             "OV_GetExtensions (Aborted)"),
              std::string::npos)
        << first.err;
    EXPECT_NE(first.err.find("hang-load.so is damaged: it did not finish loading within 1 s"),
              std::string::npos)
        << first.err;
    // Ending the process with code 0 is still damage: the module never answered, whatever its exit
    // status says.
    EXPECT_NE(first.err.find("exit-OV_IsModuleInstalled.so is damaged: it ended its process in "
                             "OV_IsModuleInstalled (exit code 0)"),
              std::string::npos)
        << first.err;
    EXPECT_NE(first.err.find("many-OV_GetExtensions.so: it lists 100000 extensions"),
              std::string::npos)
        << first.err;

    // The answers are kept: while nothing changes no module is loaded or asked again, by any
    // process, and nothing is told twice.
    std::vector<std::size_t> calls;
    for (const std::string& module : hostile) {
        // Taken after the first listing, so these counts include its loads and calls. The FIFO has
        // no log and counts 0 both times.
        calls.push_back(Calls(module));
    }
    const std::size_t fineCalls = Calls(fine);
    const CommandResult second = Converters();
    EXPECT_EQ(second.exitCode, 0) << second.err;
    EXPECT_EQ(second.err, "");
    // The modules left out are still in the JSON, with the same content; only the messages on
    // standard error are not repeated.
    EXPECT_EQ(nlohmann::json::parse(second.out), listed);
    EXPECT_EQ(Calls(fine), fineCalls);
    for (std::size_t i = 0; i < hostile.size(); ++i) {
        EXPECT_EQ(Calls(hostile[i]), calls[i]) << hostile[i];
    }

    // A module file that changes is asked again.
    fs::last_write_time(fine, fs::last_write_time(fine) - 1h);
    // The file's time has moved one hour back and its content is the same. A check that looked
    // only for newer files would miss this change.
    EXPECT_EQ(Converters().exitCode, 0);
    EXPECT_GT(Calls(fine), fineCalls);
}

// A module can register itself well and still fail its queries, and the command must then fail
// too. The good module at the end shows the opposite case and that its answers serve the next
// listing.
TEST_F(HostilePluginTest, RegisterSucceedsOnlyForAModuleWhoseQueriesPass) {
    const struct {
        const char* name;
        const char* why;
    } cases[] = {
        {"crash-OV_GetModuleInfo",
         "DllRegisterServer succeeded, but the module is damaged: it crashed in OV_GetModuleInfo"},
        {"hang-OV_IsModuleInstalled", "is damaged: it did not finish OV_IsModuleInstalled within"},
        {"exit-OV_GetExtensions", "is damaged: it ended its process in OV_GetExtensions"},
        {"many-OV_GetExtensions", "it lists 100000 extensions"},
    };
    for (const auto& c : cases) {
        // Copied but not put in the registry, since registering is the command's task here.
        const std::string module = CopyHostile(c.name);
        const CommandResult result = Orvane({"plugin", "register", module});
        EXPECT_EQ(result.exitCode, 1) << c.name << ": " << result.err;
        EXPECT_EQ(result.out, "") << c.name;
        EXPECT_EQ(result.err.rfind("orvane: " + module + ": ", 0), 0u) << result.err;
        EXPECT_NE(result.err.find(c.why), std::string::npos) << result.err;
        // The whole name is counted, such as "crash-OV_GetModuleInfo". The reason mentions only
        // "OV_GetModuleInfo", so it does not add to the count.
        EXPECT_EQ(Occurrences(result.err, c.name), 1u) << "named once: " << result.err;
    }

    const std::string fine = CopyHostile("fine");
    const CommandResult registered = Orvane({"plugin", "register", fine});
    EXPECT_EQ(registered.exitCode, 0) << registered.err;
    EXPECT_EQ(registered.out, "registered " + fine + ": DllRegisterServer succeeded\n");
    // The registration's answers are kept: the listing loads no module.
    const std::size_t calls = Calls(fine);
    const CommandResult listed = Converters();
    ASSERT_EQ(listed.exitCode, 0) << listed.err;
    EXPECT_EQ(nlohmann::json::parse(listed.out)["installed"][0]["filePath"], fine);
    // The count was taken after the registration, so one more load by the listing would show.
    EXPECT_EQ(Calls(fine), calls);
}

// Checks two ways for a hanging module to end: by the time limit while the command lives, and with
// the command when that is killed first.
TEST_F(HostilePluginTest, AHangingRegistrationIsEndedAndEndsWithTheCommand) {
    const std::string module = CopyHostile("hang-DllRegisterServer");
    const CommandResult hung = Orvane({"plugin", "register", module});
    EXPECT_EQ(hung.exitCode, 1);
    EXPECT_NE(
        hung.err.find(module +
                      ": the module is damaged: it did not finish DllRegisterServer within 1 s"),
        std::string::npos)
        << hung.err;
    const pid_t first = LastCaller(module, "DllRegisterServer");
    // Without a logged process the next check would mean nothing, as 0 has no entry in /proc and
    // would pass for ended.
    ASSERT_NE(first, 0);
    EXPECT_TRUE(Eventually([&] { return !IsRunning(first); }));

    // With time to spare, the command is killed while its module hangs: the module's process
    // goes with it.
    ::setenv("ORVANE_PLUGIN_TIME_LIMIT_MS", "60000", 1);
    // Started without waiting, because the test has to act while it runs. It inherits the limit of
    // 60 s, so the time limit cannot be what ends the module within the 10 s allowed below.
    CChildProcess command = CChildProcess::Start({ORVANE_ORVANE_PATH, "plugin", "register", module},
                                                 CChildProcess::EStreams::Null);
    ASSERT_TRUE(command.Started()) << command.ErrorText();
    // The log still holds the first run's line, so only a different process number shows that the
    // second run has reached the entry point.
    ASSERT_TRUE(Eventually([&] { return LastCaller(module, "DllRegisterServer") != first; }));
    // Read before the kill, while the hanging process is known. SIGKILL cannot be caught, so the
    // command gets no chance to end its module itself.
    const pid_t second = LastCaller(module, "DllRegisterServer");
    ::kill(command.Pid(), SIGKILL);
    command.Wait();
    EXPECT_TRUE(Eventually([&] { return !IsRunning(second); }));
    // When the expectation fails, the hanging process is ended here rather than left behind by the
    // test.
    if (IsRunning(second)) {
        ::kill(second, SIGKILL);
    }
}
