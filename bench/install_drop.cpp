// One drop of 100 Palm files into a folder of a 10,000-entry catalog: each file goes through
// the destination question (answered RAM), the reinstall check, the install aide's queue, a
// catalog record and a link (the queue's copies flushed together, files.dat saved every 100
// installs and the links written once for the drop). And `orvane install` of 1,000 Palm files
// on a 50,000-entry catalog beside `cp` of the same files into a folder followed by one flush
// (`sync -f`); x_cp is the command's time over that of the copy.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/BenchProcess.h"
#include "catalog/CFileCatalog.h"
#include "catalog/COVDeskConfig.h"
#include "catalog/CardKind.h"
#include "desktop/conversion/CPcLinkMap.h"
#include "desktop/install/CFileInstaller.h"
#include "desktop/install/CFixedInstallAnswers.h"
#include "palm/FourCharCode.h"
#include "platform/hotsync/HotSyncUserData.h"
#include "platform/messagebox/CMessageBoxService.h"
#include "platform/messagebox/CScriptedMessageBox.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kUser = "Bench User";
// Falls within the folder ids 1 to 20 that FillCatalog hands out, so the drop lands in a folder
// that already holds entries: 500 of the 10,000.
constexpr std::uint32_t kFolder = 3;

// A HOME of its own with one HotSync user; returns the user's data folder.
std::string MakeUser(const fs::path& home) {
    // Clears what an interrupted run may have left, since the folder name is fixed and not unique
    // to a run.
    fs::remove_all(home);
    fs::create_directories(home);
    ::setenv("HOME", home.c_str(), 1);
    // Under the XDG convention these variables take precedence over paths derived from HOME, so
    // leaving them set could lead the benchmark into the real user's folders.
    for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR"}) {
        ::unsetenv(name);
    }
    AddHotSyncUser(kUser, 77);
    std::string userFolder;
    GetHotSyncUserFolderPathByName(kUser, userFolder);
    // No separator is added here: the path is right only because the looked-up folder ends in a
    // slash.
    const std::string data = userFolder + "Orvane/";
    fs::create_directories(data);
    COVDeskConfig settings(data);
    settings.m_wCard1Kind = kCardKindSd;
    settings.m_strCard1Name = "SD Card";
    settings.Save();
    return data;
}

std::vector<std::string> MakePcFiles(const fs::path& folder, int count) {
    fs::create_directories(folder);
    std::vector<std::string> paths;
    for (int i = 0; i < count; ++i) {
        const fs::path path = folder / ("Dropped " + std::to_string(i) + ".prc");
        // The stream is a temporary, closed at the end of this statement, so the file is
        // completely written before its path is handed on. The content is 2048 bytes of filler,
        // with no database header.
        std::ofstream(path, std::ios::binary) << std::string(2048, 'x');
        paths.push_back(path.string());
    }
    return paths;
}

// The open catalog made anew with `entries` files in 20 folders, saved.
void FillCatalog(const std::string& data, int entries) {
    // The catalog of the previous pass is let go before its file is deleted. Otherwise the entries
    // installed in that pass could still be in memory and the count checked after the drop would
    // be off.
    if (CFileCatalog* open = FileCatalog()) {
        open->SetLoaded(false);
        ReleaseFileCatalog();
    }
    fs::remove(data + "files.dat");
    CFileCatalog* catalog = GetFileCatalog(data, true);
    for (int i = 0; i < entries; ++i) {
        auto entry = std::make_unique<CFileEntry>();
        entry->m_strName = "Launcher Database " + std::to_string(i);
        // Spreads the entries evenly: entry 0 goes to folder 1, entry 19 to folder 20 and entry 20
        // to folder 1 again.
        entry->m_dwFolderId = static_cast<std::uint32_t>(i % 20) + 1;
        entry->m_dwType = PalmCode("DATA");
        entry->m_dwSize = 4096;
        catalog->InsertIntoFolder(std::move(entry));
    }
    // The install command runs as its own process and sees these entries only through the saved
    // file.
    catalog->Save();
}

void BM_InstallDroppedFiles(benchmark::State& state) {
    const fs::path home = fs::temp_directory_path() / "orvane-bench-install-drop";
    const std::string data = MakeUser(home);
    const std::vector<std::string> paths =
        MakePcFiles(home / "pc", static_cast<int>(state.range(1)));
    // Swaps in scripted message boxes for the run, so that no dialog waits for a person; the
    // backend is taken out again at the end.
    CMessageBoxService::Instance().InstallBackend(std::make_shared<CScriptedMessageBox>());
    CFixedInstallAnswers answers(0);
    for (auto _ : state) {
        state.PauseTiming();
        FillCatalog(data, static_cast<int>(state.range(0)));
        CPcLinkMap links(data);
        state.ResumeTiming();
        CFileInstaller installer(data, kUser, answers, nullptr, &links);
        benchmark::DoNotOptimize(installer.InstallEach(kFolder, paths));
        state.PauseTiming();
        // With the registered arguments this expects 10,000 + 100 = 10,100 entries, which holds
        // only because each pass starts from a refilled catalog.
        if (FileCatalog()->FiledCount() !=
            static_cast<std::size_t>(state.range(0) + state.range(1))) {
            state.SkipWithError("not every dropped file was installed");
        }
        state.ResumeTiming();
    }
    FileCatalog()->SetLoaded(false);
    ReleaseFileCatalog();
    CMessageBoxService::Instance().InstallBackend(nullptr);
    fs::remove_all(home);
}

BENCHMARK(BM_InstallDroppedFiles)->Args({10000, 100})->Unit(benchmark::kMillisecond)->Iterations(5);

using Clock = std::chrono::steady_clock;

// Wall time of one program from start to exit, process creation included, or -1 when it exits with
// anything but 0. The exit code is tested first, so the second clock reading comes after the
// program has ended.
double SecondsOf(const std::vector<std::string>& args) {
    const auto start = Clock::now();
    return RunProgram(args) == 0 ? std::chrono::duration<double>(Clock::now() - start).count() : -1;
}

void BM_InstallCommandBesideCp(benchmark::State& state) {
    const fs::path home = fs::temp_directory_path() / "orvane-bench-install-command";
    const std::string data = MakeUser(home);
    ::setenv("ORVANE_NONINTERACTIVE", "1", 1);
    const std::vector<std::string> paths =
        MakePcFiles(home / "pc", static_cast<int>(state.range(1)));
    std::vector<std::string> install = {ORVANE_ORVANE_PATH, "install", "--user", kUser};
    const std::string copies = (home / "copies").string();
    std::vector<std::string> copy = {"/bin/cp"};
    install.insert(install.end(), paths.begin(), paths.end());
    copy.insert(copy.end(), paths.begin(), paths.end());
    // Given several sources, cp needs an existing directory as its last argument, which is why
    // each pass recreates this folder after emptying it.
    copy.push_back(copies);
    std::string userFolder;
    GetHotSyncUserFolderPathByName(kUser, userFolder);
    double installing = 0;
    double copying = 0;
    for (auto _ : state) {
        state.PauseTiming();
        FillCatalog(data, static_cast<int>(state.range(0)));
        // Removes the queued copies of the previous pass, so each install begins without them.
        fs::remove_all(userFolder + "Install");
        fs::remove_all(copies);
        fs::create_directories(copies);
        // The copy and its flush are timed by SecondsOf alone while the benchmark's timer is
        // paused; the reported time is that of the install command.
        const double copied = SecondsOf(copy);
        const double flushed = SecondsOf({"/bin/sync", "-f", copies});
        state.ResumeTiming();
        const double installed = SecondsOf(install);
        if (copied < 0 || flushed < 0 || installed < 0) {
            state.SkipWithError("a command failed");
            break;
        }
        installing += installed;
        copying += copied + flushed;
    }
    // A ratio of the sums, not a mean of each pass's ratio: installs of 2 s and 3 s beside copies
    // of 1 s and 4 s give 5 / 5 = 1.
    state.counters["x_cp"] = installing / copying;
    FileCatalog()->SetLoaded(false);
    ReleaseFileCatalog();
    fs::remove_all(home);
}

// Real time is needed because the work happens in child processes, whose CPU time the benchmark's
// own process would not show.
BENCHMARK(BM_InstallCommandBesideCp)
    ->Args({50000, 1000})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

} // namespace
