// Whole HotSyncs as a user runs them: the built `hotsync` command with the built conduit on a
// simulated handheld, process start, Sync Manager and the device's own work included. Devices
// hold half their files in RAM and half on a card. First HotSyncs beside `cp -a` of the device
// folder; HotSyncs that carry out queued deletions, moves or installs beside one with nothing to
// do; a HotSync with nothing changed on 5,000 files, and on 50,000 beside `rsync -a` to an
// up-to-date copy; 100 files added to a 50,000-file device in one `hotsync device add`; a card
// install of a 50 MB PC file set beside `cp` of the same file. The card
// install runs inside a HotSync of a small device; UnchangedHotSync/20 is that HotSync without
// it, to take away.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bench/support/BenchProcess.h"
#include "catalog/CFileCatalog.h"
#include "handheld/device/CHandheldDevice.h"
#include "handheld/pdb/CPalmDatabase.h"
#include "handheld/pdb/PalmDatabaseFile.h"
#include "palm/FourCharCode.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kPcFileSize = 50u * 1024 * 1024;

int HotSync(std::vector<std::string> args) {
    args.insert(args.begin(), ORVANE_HOTSYNC_PATH);
    return RunProgram(args);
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

// A database of one record, as the bench's files are.
CPalmDatabase BenchDatabase(const std::string& name) {
    CPalmDatabase db;
    db.m_strName = name;
    db.m_dwType = PalmCode("DATA");
    db.m_dwCreator = PalmCode("BnCh");
    db.AddRecord({'r', 'e', 'c'}, 0);
    return db;
}

// Fills the device with files as a person would have put them there: count / 2 databases in
// RAM and as many files on card 1. The device is held as a HotSync holds it, so that each save
// costs the same however many databases there are already.
void AddFiles(const std::string& device, int count) {
    CHandheldDevice handheld = CHandheldDevice::Open(device);
    handheld.HoldForHotSync();
    for (int i = 0; i < count / 2; ++i) {
        handheld.Ram().Save(BenchDatabase("Bench " + std::to_string(i)));
        const std::vector<std::uint8_t> bytes(100, static_cast<std::uint8_t>(i));
        handheld.Card(1)->Write("/Bench/file" + std::to_string(i) + ".txt", bytes);
    }
}

// The bench's device with range(0) files; false, with the benchmark skipped, when it cannot be
// made.
bool MakeDeviceWithFiles(const CBenchHome& home, benchmark::State& state) {
    if (!home.MakeDevice("131072")) {
        state.SkipWithError("cannot make the device");
        return false;
    }
    AddFiles(home.Device(), static_cast<int>(state.range(0)));
    return true;
}

void UnchangedHotSync(benchmark::State& state) {
    const CBenchHome home("unchanged");
    if (!MakeDeviceWithFiles(home, state)) {
        return;
    }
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

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Seconds a program takes, or a negative number when it failed.
double TimedRun(const std::vector<std::string>& args) {
    const auto start = Clock::now();
    return RunProgram(args) == 0 ? SecondsSince(start) : -1;
}

// A device of range(0) files that was never synchronized, kept aside; each iteration copies it
// into place with `cp -a` and runs the first HotSync of a new user on it. x_cp is the HotSync's
// time over that of the copy.
void FirstHotSync(benchmark::State& state) {
    const CBenchHome home("first");
    if (!MakeDeviceWithFiles(home, state)) {
        return;
    }
    const std::string pristine = home.Path() + "/pristine";
    fs::rename(home.Device(), pristine);
    const std::string users = home.Path() + "/.local/share/hotsync";
    double copying = 0;
    double syncing = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(home.Device());
        fs::remove_all(users);
        const double copy = TimedRun({"/bin/cp", "-a", pristine, home.Device()});
        const bool ready = copy >= 0 && HotSync({"user", "add", "Bench"}) == 0;
        state.ResumeTiming();
        const auto start = Clock::now();
        if (!ready || home.Sync() != 0) {
            state.SkipWithError("the first HotSync failed");
            return;
        }
        syncing += SecondsSince(start);
        copying += copy;
    }
    state.counters["x_cp"] = syncing / copying;
}
BENCHMARK(FirstHotSync)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

// Queues range(1) deletions in the desktop's catalog, as the desktop program does: the first
// files of the bench, alternately in RAM and on the card.
bool QueueDeletions(const std::string& dataFolder, int count) {
    CFileCatalog catalog(dataFolder);
    if (!catalog.Load()) {
        return false;
    }
    std::vector<CFileEntry*> chosen;
    for (CFileEntry* entry = catalog.GetFirst(); entry != nullptr && int(chosen.size()) < count;
         entry = catalog.GetNext()) {
        const bool benchFile =
            entry->m_dwCreator == PalmCode("BnCh") || entry->m_strPath.rfind("/Bench/", 0) == 0;
        if (benchFile) {
            chosen.push_back(entry);
        }
    }
    for (CFileEntry* entry : chosen) {
        catalog.MarkDeleted(entry);
    }
    return int(chosen.size()) == count && catalog.Save();
}

// Queues moves of range(1) of the bench's RAM databases onto card 1, as the desktop program's
// Move To Card does.
bool QueueMoves(const std::string& dataFolder, int count) {
    CFileCatalog catalog(dataFolder);
    if (!catalog.Load()) {
        return false;
    }
    int queued = 0;
    for (CFileEntry* entry = catalog.GetFirst(); entry != nullptr && queued < count;
         entry = catalog.GetNext()) {
        if (entry->m_dwCreator == PalmCode("BnCh") && entry->IsInRam()) {
            entry->SetStorageCard(1);
            ++queued;
        }
    }
    return queued == count && catalog.Save();
}

// Queues the PC database files for installation into RAM, as the desktop program's installer
// does: each goes into the install aide's queue and gets its pending catalog entry.
bool QueueInstalls(const CBenchHome& home, const std::vector<std::string>& pcFiles) {
    std::vector<std::string> install = {"install", "--user", "Bench"};
    install.insert(install.end(), pcFiles.begin(), pcFiles.end());
    if (HotSync(install) != 0) {
        return false;
    }
    CFileCatalog catalog(home.DataFolder());
    if (!catalog.Load()) {
        return false;
    }
    for (const std::string& path : pcFiles) {
        const std::string name = fs::path(path).stem().string();
        if (catalog.AddInstalledEntry(0, 0, 0, 0, 0, 0, 0, 0, 0, name, path) == nullptr) {
            return false;
        }
    }
    return catalog.Save();
}

// `count` PC database files to install, in a folder of the bench's home.
std::vector<std::string> PcDatabases(const CBenchHome& home, int count) {
    const std::string folder = home.Path() + "/pc";
    fs::create_directories(folder);
    std::vector<std::string> paths;
    for (int i = 0; i < count; ++i) {
        const std::string name = "Queued " + std::to_string(i);
        paths.push_back(folder + "/" + name + ".pdb");
        SavePalmDatabaseFile(paths.back(), BenchDatabase(name));
    }
    return paths;
}

// A synchronized device of range(0) files: each iteration restores it and the desktop's data
// with `cp -a`, runs a HotSync with nothing to do, restores again, has `queue` queue changes
// and runs the HotSync that carries them out (the one timed). x_unchanged is its time over
// that of the HotSync with nothing to do.
void QueuedChangesBesideUnchanged(benchmark::State& state, const CBenchHome& home,
                                  const std::function<bool()>& queue) {
    if (!MakeDeviceWithFiles(home, state)) {
        return;
    }
    const std::string users = home.Path() + "/.local/share/hotsync";
    if (home.Sync() != 0 ||
        RunProgram({"/bin/cp", "-a", home.Device(), home.Path() + "/saved"}) != 0 ||
        RunProgram({"/bin/cp", "-a", users, home.Path() + "/saved-users"}) != 0) {
        state.SkipWithError("the first HotSync failed");
        return;
    }
    const auto restore = [&] {
        fs::remove_all(home.Device());
        fs::remove_all(users);
        return RunProgram({"/bin/cp", "-a", home.Path() + "/saved", home.Device()}) == 0 &&
               RunProgram({"/bin/cp", "-a", home.Path() + "/saved-users", users}) == 0;
    };
    double unchanged = 0;
    double changing = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bool ready = restore();
        const auto start = Clock::now();
        ready = ready && home.Sync() == 0;
        unchanged += SecondsSince(start);
        ready = ready && restore() && queue();
        state.ResumeTiming();
        const auto begin = Clock::now();
        if (!ready || home.Sync() != 0) {
            state.SkipWithError("the HotSync with the queued changes failed");
            return;
        }
        changing += SecondsSince(begin);
    }
    state.counters["x_unchanged"] = changing / unchanged;
}

// range(1) deletions queued in the desktop program.
void QueuedDeletions(benchmark::State& state) {
    const CBenchHome home("deletions");
    QueuedChangesBesideUnchanged(state, home, [&] {
        return QueueDeletions(home.DataFolder(), static_cast<int>(state.range(1)));
    });
}
BENCHMARK(QueuedDeletions)
    ->Args({10000, 100})
    ->Args({10000, 1000})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

// range(1) RAM databases moved onto the card.
void QueuedMoves(benchmark::State& state) {
    const CBenchHome home("moves");
    QueuedChangesBesideUnchanged(state, home, [&] {
        return QueueMoves(home.DataFolder(), static_cast<int>(state.range(1)));
    });
}
BENCHMARK(QueuedMoves)
    ->Args({10000, 1000})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

// range(1) databases installed through the install queue, filed by the conduit.
void QueuedInstalls(benchmark::State& state) {
    const CBenchHome home("installs");
    const std::vector<std::string> pcFiles = PcDatabases(home, static_cast<int>(state.range(1)));
    QueuedChangesBesideUnchanged(state, home, [&] { return QueueInstalls(home, pcFiles); });
}
BENCHMARK(QueuedInstalls)
    ->Args({10000, 100})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

// A HotSync with nothing to do on range(0) files beside `rsync -a` of the device folder to a
// copy that is up to date. x_rsync is the HotSync's time over rsync's.
void UnchangedHotSyncBesideRsync(benchmark::State& state) {
    const CBenchHome home("rsync");
    if (!MakeDeviceWithFiles(home, state)) {
        return;
    }
    const std::vector<std::string> rsync = {"/usr/bin/rsync", "-a", home.Device() + "/",
                                            home.Path() + "/mirror/"};
    if (home.Sync() != 0 || home.Sync() != 0 || RunProgram(rsync) != 0) {
        state.SkipWithError("the first HotSync or rsync failed");
        return;
    }
    double mirroring = 0;
    double syncing = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        if (home.Sync() != 0) {
            state.SkipWithError("HotSync failed");
            return;
        }
        syncing += SecondsSince(start);
        state.PauseTiming();
        mirroring += TimedRun(rsync);
        state.ResumeTiming();
    }
    state.counters["x_rsync"] = syncing / mirroring;
}
BENCHMARK(UnchangedHotSyncBesideRsync)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

// range(1) database files added to a device of range(0) files in one `hotsync device add`, as a
// person putting them on the handheld; per_file is the time for each file.
void DeviceAddMany(benchmark::State& state) {
    const CBenchHome home("device-add");
    if (!MakeDeviceWithFiles(home, state)) {
        return;
    }
    const std::vector<std::string> pcFiles = PcDatabases(home, static_cast<int>(state.range(1)));
    std::vector<std::string> add = {"device", "add", home.Device()};
    add.insert(add.end(), pcFiles.begin(), pcFiles.end());
    for (auto _ : state) { // once: the files are then on the device
        if (HotSync(add) != 0) {
            state.SkipWithError("device add failed");
            return;
        }
    }
    state.counters["per_file"] = benchmark::Counter(static_cast<double>(state.range(1)),
                                                    benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
}
BENCHMARK(DeviceAddMany)
    ->Args({50000, 100})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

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

// The median time of copying the file with cp, the yardstick the card install is held to.
double CopySeconds(const std::string& path, const std::string& copy) {
    std::vector<double> times;
    for (int i = 0; i < 7; ++i) {
        const auto start = Clock::now();
        RunProgram({"/bin/cp", path, copy});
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
        if (RunProgram({"/bin/cp", path, copy}) != 0 ||
            (durable && RunProgram({"/bin/sync", copy}) != 0)) {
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
