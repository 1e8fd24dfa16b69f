// Start-up of the ovdesktop program, as a process from launch to its end after a screenshot,
// with no converter plug-in registered and with ten (ten copies of the test plug-in, each its
// own module, under ten keys). Compare the two times: the plug-ins' share of the start-up. The
// modules' answers are kept after the first start; with "changed" they are forgotten before
// every start, as after an update of every module, so that each start asks all of them again in
// child processes.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "catalog/CFileCatalog.h"
#include "catalog/CFolderTree.h"
#include "platform/hotsync/HotSyncUserData.h"
#include "platform/registry/CRegistryKey.h"

extern char** environ;

// The program and the plug-in come with the widgets and the tests; without them the benchmark
// reports that it cannot run.
#ifndef ORVANE_OVTESTCVT_PATH
#define ORVANE_OVTESTCVT_PATH ""
#endif
#ifndef ORVANE_OVDESKTOP_PROGRAM_PATH
#define ORVANE_OVDESKTOP_PROGRAM_PATH ""
#endif

namespace {

namespace fs = std::filesystem;

const fs::path& Home() {
    static const fs::path home = fs::temp_directory_path() / "orvane-bench-plugins";
    return home;
}

// A HOME with one synchronised user whose catalog holds 100 applications, and `plugins`
// registered copies of the test plug-in.
bool PrepareHome(int plugins) {
    fs::remove_all(Home());
    fs::create_directories(Home());
    setenv("HOME", Home().c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (Home() / "run").c_str(), 1);
    setenv("ORVANE_NONINTERACTIVE", "1", 1);
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_DATA_HOME");
    unsetenv("XDG_CACHE_HOME");
    if (AddHotSyncUser("Bench", 1) < 0) {
        return false;
    }
    std::string folder;
    GetHotSyncUserFolderPath(1, folder);
    folder += "Orvane/";
    fs::create_directories(folder);
    GetFolderTree(folder, true);
    ReleaseFolderTree();
    CFileCatalog* catalog = GetFileCatalog(folder, true);
    for (int i = 0; i < 100; ++i) {
        auto entry = std::make_unique<CFileEntry>();
        entry->m_strName = "App " + std::to_string(i);
        entry->m_dwDeviceId = static_cast<std::uint32_t>(i + 1);
        catalog->InsertIntoFolder(std::move(entry));
    }
    ReleaseFileCatalog();
    CRegistryKey key;
    key.Create("Software\\Orvane\\User");
    key.WriteString("CurrentUser", "Bench");
    key.WriteDword("CurrentUserID", 1);
    for (int i = 0; i < plugins; ++i) {
        const std::string name = "TestCvt" + std::to_string(i);
        const fs::path library = Home() / (name + ".so");
        fs::copy_file(ORVANE_OVTESTCVT_PATH, library);
        key.Create("Software\\Orvane\\Converters\\" + name);
        key.WriteString("FilePath", library.string());
        key.WriteString("Extensions", "doc,txt,xls");
    }
    return true;
}

// Runs ovdesktop to its end, its output thrown away; its exit code.
int RunDesktop() {
    const std::string program = ORVANE_OVDESKTOP_PROGRAM_PATH;
    const std::string screenshot = (Home() / "shot.png").string();
    std::vector<char*> argv{const_cast<char*>(program.c_str()), const_cast<char*>("--screenshot"),
                            const_cast<char*>(screenshot.c_str()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int error = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        return -1;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The kept answers of the modules, which an update of every module would make stale.
void ForgetKeptChecks() {
    fs::remove(Home() / ".cache/orvane/converter-checks");
}

void BM_DesktopStartUp(benchmark::State& state) {
    if (std::string(ORVANE_OVTESTCVT_PATH).empty() ||
        std::string(ORVANE_OVDESKTOP_PROGRAM_PATH).empty()) {
        state.SkipWithError("built without the tests or the widgets");
        return;
    }
    if (!PrepareHome(static_cast<int>(state.range(0)))) {
        state.SkipWithError("the HotSync user could not be made");
        return;
    }
    // The first start writes the default associations; every later one finds them.
    if (RunDesktop() != 0) {
        state.SkipWithError("ovdesktop did not start");
        return;
    }
    const bool forget = state.range(1) != 0;
    for (auto _ : state) {
        if (forget) {
            state.PauseTiming();
            ForgetKeptChecks();
            state.ResumeTiming();
        }
        if (RunDesktop() != 0) {
            state.SkipWithError("ovdesktop failed");
            break;
        }
    }
}

} // namespace

BENCHMARK(BM_DesktopStartUp)
    ->ArgNames({"plugins", "changed"})
    ->Args({0, 0})
    ->Args({10, 0})
    ->Args({10, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
