// Whole HotSyncs as a user runs them: the built `hotsync` command with the built conduit on a
// simulated handheld, process start, Sync Manager and the device's own work included. A HotSync
// with nothing changed on 5,000 files (half in RAM, half on a card), and a card install of a
// 50 MB PC file set beside `cp` of the same file. The install runs inside a HotSync of a small
// device; UnchangedHotSync/20 is that HotSync without the install, to take away.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "catalog/CFileCatalog.h"
#include "catalog/PalmCode.h"
#include "handheld/device/CHandheldDevice.h"
#include "handheld/pdb/CPalmDatabase.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kPcFileSize = 50u * 1024 * 1024;

// Runs a program without a shell and answers its exit status (-1 when it could not run).
int Run(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (spawned != 0 || waitpid(pid, &status, 0) != pid) {
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int HotSync(std::vector<std::string> args) {
    args.insert(args.begin(), ORVANE_HOTSYNC_PATH);
    return Run(args);
}

// A HOME of its own for every benchmark, so that nothing of the user's is touched.
class CBenchHome {
public:
    explicit CBenchHome(const std::string& name)
        : m_path((fs::temp_directory_path() / ("orvane-hotsync-bench-" + name)).string()) {
        fs::remove_all(m_path);
        fs::create_directories(m_path + "/run");
        ::setenv("HOME", m_path.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (m_path + "/.config").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (m_path + "/.local/share").c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", (m_path + "/run").c_str(), 1);
        ::setenv("ORVANE_NONINTERACTIVE", "1", 1);
    }
    ~CBenchHome() { fs::remove_all(m_path); }

    std::string Device() const { return m_path + "/device"; }
    std::string DataFolder() const { return m_path + "/.local/share/hotsync/Bench/Orvane/"; }
    const std::string& Path() const { return m_path; }

    // A user and a stock device with a card of that size; false when the command failed.
    bool MakeDevice(const std::string& cardKb) const {
        return HotSync({"user", "add", "Bench"}) == 0 &&
               HotSync({"device", "create", Device(), "--user", "Bench", "--ram-kb", "65536",
                        "--card1", "sd:" + cardKb}) == 0;
    }
    int Sync() const { return HotSync({"sync", "--user", "Bench", "--device", Device()}); }

private:
    std::string m_path;
};

// Fills the device with files as a person would have put them there: count / 2 databases in
// RAM and as many files on card 1.
void AddFiles(const std::string& device, int count) {
    const CHandheldDevice handheld = CHandheldDevice::Open(device);
    for (int i = 0; i < count / 2; ++i) {
        CPalmDatabase db;
        db.m_strName = "Bench " + std::to_string(i);
        db.m_dwType = PalmCode("DATA");
        db.m_dwCreator = PalmCode("BnCh");
        db.AddRecord({'r', 'e', 'c'}, 0);
        handheld.Ram().Save(db);
        const std::vector<std::uint8_t> bytes(100, static_cast<std::uint8_t>(i));
        handheld.Card(1)->Write("/Bench/file" + std::to_string(i) + ".txt", bytes);
    }
}

void UnchangedHotSync(benchmark::State& state) {
    const CBenchHome home("unchanged");
    if (!home.MakeDevice("131072")) {
        state.SkipWithError("cannot make the device");
        return;
    }
    AddFiles(home.Device(), static_cast<int>(state.range(0)));
    if (home.Sync() != 0) { // the first HotSync fills the desktop
        state.SkipWithError("the first HotSync failed");
        return;
    }
    for (auto _ : state) {
        if (home.Sync() != 0) {
            state.SkipWithError("HotSync failed");
            return;
        }
    }
}
BENCHMARK(UnchangedHotSync)->Arg(20)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();

std::string PcFile(const std::string& folder) {
    const std::string path = folder + "/Big Book.pdf";
    std::vector<char> bytes(kPcFileSize);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<char>(i * 31 + i / 4096);
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    return path;
}

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The median time of copying the file with cp, the yardstick the card install is held to.
double CopySeconds(const std::string& path, const std::string& copy) {
    std::vector<double> times;
    for (int i = 0; i < 7; ++i) {
        const auto start = Clock::now();
        Run({"/bin/cp", path, copy});
        times.push_back(SecondsSince(start));
        fs::remove(copy);
    }
    std::nth_element(times.begin(), times.begin() + 3, times.end());
    return times[3];
}

// The counter x_cp_throughput is the install's throughput as a share of cp's.
void CardInstall50MB(benchmark::State& state) {
    const CBenchHome home("install");
    if (!home.MakeDevice("131072") || home.Sync() != 0) {
        state.SkipWithError("cannot make and sync the device");
        return;
    }
    const std::string path = PcFile(home.Path());
    const double copying = CopySeconds(path, home.Path() + "/copy.pdf");
    double installing = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            CFileCatalog catalog(home.DataFolder());
            catalog.Load();
            catalog.AddInstalledEntry(1, 0, 0, 0, 0, 0, 0, 0, 0, "Big Book.pdf", path);
            catalog.Save();
        }
        state.ResumeTiming();
        const auto start = Clock::now();
        const int synced = home.Sync();
        installing += SecondsSince(start);
        state.PauseTiming();
        std::error_code missing;
        const bool installed = fs::file_size(home.Device() + "/card1/PALM/Launcher/Big Book.pdf",
                                             missing) == kPcFileSize;
        HotSync({"device", "rm", home.Device(), "/PALM/Launcher/Big Book.pdf", "--card", "1"});
        home.Sync();
        state.ResumeTiming();
        if (synced != 0 || !installed) {
            state.SkipWithError("the card install failed");
            return;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kPcFileSize));
    state.counters["x_cp_throughput"] = copying / (installing / double(state.iterations()));
}
BENCHMARK(CardInstall50MB)->Unit(benchmark::kMillisecond)->UseRealTime();

// cp alone leaves the copy in the system's cache, as the card install does; with `sync FILE`
// after it the copy is on the disk, for comparison.
void CopyWithCp50MB(benchmark::State& state) {
    const bool durable = state.range(0) != 0;
    const CBenchHome home("cp");
    const std::string path = PcFile(home.Path());
    const std::string copy = home.Path() + "/copy.pdf";
    for (auto _ : state) {
        if (Run({"/bin/cp", path, copy}) != 0 || (durable && Run({"/bin/sync", copy}) != 0)) {
            state.SkipWithError("cp failed");
            return;
        }
        state.PauseTiming();
        fs::remove(copy);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kPcFileSize));
}
BENCHMARK(CopyWithCp50MB)
    ->ArgName("synced")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
