// Load, save and listing costs of the file catalog at 10,000 and 100,000 entries.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <utility>

#include "catalog/CFileCatalog.h"
#include "catalog/DataFile.h"
#include "catalog/FilesDatFormat.h"
#include "palm/FourCharCode.h"

namespace {

namespace fs = std::filesystem;

// A user data folder holding a files.dat of the given shape, made once per shape. A saved file
// lists each folder's entries together and in name order, as the catalog writes it; a shuffled
// one has its records in random order, the worst case for loading. Short names fit inside
// their strings; long ones (database names of 23 characters, card paths of 49) are each an
// allocation of their own, as most real names are.
std::string PreparedFolder(int entries, int folders, bool shuffled = false,
                           bool longNames = false) {
    const fs::path folder =
        fs::temp_directory_path() /
        ("orvane-bench-" + std::to_string(entries) + "-" + std::to_string(folders) +
         (shuffled ? "-shuffled" : "") + (longNames ? "-long" : ""));
    fs::create_directories(folder);
    std::mt19937 random(1);
    std::vector<CFileEntry> records(static_cast<std::size_t>(entries));
    for (int i = 0; i < entries; ++i) {
        CFileEntry& entry = records[static_cast<std::size_t>(i)];
        entry.m_strName =
            (longNames ? "Launcher Database " : "File ") + std::to_string(random() % 1000000);
        entry.m_dwFolderId = static_cast<std::uint32_t>(i % folders) + 1;
        entry.m_wStorage = static_cast<std::uint16_t>(i % 2); // half on card 1, with a path
        if (entry.m_wStorage != 0) {
            entry.m_strPath = "/PALM/Launcher/" + entry.m_strName + ".pdb";
        }
        entry.m_dwType = PalmCode("appl");
        entry.m_dwSize = static_cast<std::uint32_t>(random());
    }
    CFilesDatWriter writer(static_cast<std::uint32_t>(entries));
    for (const CFileEntry& entry : records) {
        writer.Write(entry);
    }
    const std::string path = (folder / "files.dat").string();
    WriteDataFileAtomically(path, writer.Bytes());
    if (!shuffled) {
        CFileCatalog catalog(folder.string());
        catalog.Load();
        catalog.Save();
    }
    return folder.string() + "/";
}

void Shapes(benchmark::internal::Benchmark* b) {
    for (auto [shuffled, longNames] : {std::pair{0, 0}, {0, 1}, {1, 0}}) {
        for (int entries : {10000, 100000}) {
            for (int folders : {1, 1000}) {
                b->Args({entries, folders, shuffled, longNames});
            }
        }
    }
    b->ArgNames({"entries", "folders", "shuffled", "long_names"});
    b->Unit(benchmark::kMillisecond);
}

std::string FolderFor(const benchmark::State& state) {
    return PreparedFolder(int(state.range(0)), int(state.range(1)), state.range(2) != 0,
                          state.range(3) != 0);
}

void BM_RawRead(benchmark::State& state) {
    const std::string folder = FolderFor(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(ReadDataFile(folder + "files.dat"));
    }
}
BENCHMARK(BM_RawRead)->Apply(Shapes);

using Clock = std::chrono::steady_clock;

// The median time of reading the file's bytes into memory, the yardstick loading is held to.
double RawReadSeconds(const std::string& path) {
    std::vector<double> times;
    for (int i = 0; i < 21; ++i) {
        const auto start = Clock::now();
        benchmark::DoNotOptimize(ReadDataFile(path));
        times.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    }
    std::nth_element(times.begin(), times.begin() + 10, times.end());
    return times[10];
}

// Loading alone: freeing the catalog afterwards is not timed. The counter x_raw_read is the
// load's time as a multiple of the raw read's.
void BM_Load(benchmark::State& state) {
    const std::string folder = FolderFor(state);
    const double rawRead = RawReadSeconds(folder + "files.dat");
    double loading = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        auto catalog = std::make_unique<CFileCatalog>(folder);
        benchmark::DoNotOptimize(catalog->Load());
        loading += std::chrono::duration<double>(Clock::now() - start).count();
        state.PauseTiming();
        catalog.reset();
        state.ResumeTiming();
    }
    state.counters["x_raw_read"] = loading / double(state.iterations()) / rawRead;
}
BENCHMARK(BM_Load)->Apply(Shapes);

void BM_Save(benchmark::State& state) {
    const std::string folder = FolderFor(state);
    CFileCatalog catalog(folder);
    catalog.Load();
    for (auto _ : state) {
        benchmark::DoNotOptimize(catalog.Save());
    }
}
BENCHMARK(BM_Save)->Apply(Shapes);

// Rows 0..n-1 of one folder with the RAM filter, half the entries on a card.
void BM_WalkFolderRows(benchmark::State& state) {
    const std::string folder = PreparedFolder(int(state.range(0)), 1);
    CFileCatalog catalog(folder);
    catalog.Load();
    CListFilter filter;
    filter.m_nKind = kNodeUserFolder;
    filter.m_dwFolderId = 1;
    filter.m_nStorage = kStorageRam;
    for (auto _ : state) {
        catalog.ResetListing();
        const int rows = catalog.CountVisible(filter);
        for (int row = 0; row < rows; ++row) {
            benchmark::DoNotOptimize(catalog.GetVisibleAt(filter, row));
        }
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_WalkFolderRows)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_BuildFilteredList(benchmark::State& state) {
    const std::string folder = PreparedFolder(int(state.range(0)), 1000);
    CFileCatalog catalog(folder);
    catalog.Load();
    CListFilter filter;
    filter.m_nKind = kNodeApplications;
    for (auto _ : state) {
        catalog.BuildFilteredList(filter);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_BuildFilteredList)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);

} // namespace
