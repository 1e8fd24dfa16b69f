// `orvane list --json` of 100,000 rows as a script runs it: process start, loading files.dat and
// printing every row. Counters: peak_mb, the command's peak resident memory in MB.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <vector>

#include "bench/support/BenchProcess.h"
#include "catalog/CFileEntry.h"
#include "catalog/DataFile.h"
#include "catalog/FilesDatFormat.h"
#include "palm/FourCharCode.h"

namespace {

namespace fs = std::filesystem;

// A user data folder whose files.dat holds `entries` unfiled entries, half on card 1.
std::string PreparedFolder(int entries) {
    const fs::path folder =
        fs::temp_directory_path() / ("orvane-bench-list-" + std::to_string(entries));
    fs::create_directories(folder);
    CFilesDatWriter writer(static_cast<std::uint32_t>(entries));
    for (int i = 0; i < entries; ++i) {
        CFileEntry entry;
        entry.m_strName = "File " + std::to_string(1000000 + i);
        entry.m_wStorage = static_cast<std::uint16_t>(i % 2);
        if (entry.m_wStorage != 0) {
            entry.m_strPath = "/PALM/Launcher/" + entry.m_strName + ".pdb";
        }
        entry.m_dwType = PalmCode("DATA");
        entry.m_dwCreator = PalmCode("BnCh");
        entry.m_dwDate = 3600000000u + static_cast<std::uint32_t>(i);
        entry.m_dwSize = static_cast<std::uint32_t>(i * 37);
        writer.Write(entry);
    }
    WriteDataFileAtomically((folder / "files.dat").string(), writer.Bytes());
    return folder.string();
}

// Runs the command; its peak resident memory in KB, or -1 when it failed.
long RunForPeakKb(const std::vector<std::string>& args) {
    struct rusage usage {};
    return RunProgram(args, &usage) == 0 ? usage.ru_maxrss : -1;
}

void ListJson(benchmark::State& state) {
    const std::string folder = PreparedFolder(static_cast<int>(state.range(0)));
    // The Unassigned node: every unfiled entry, without the folder tree.
    const std::vector<std::string> args = {ORVANE_ORVANE_PATH, "list", "--data", folder,
                                           "--kind",           "9",    "--json"};
    long peakKb = 0;
    for (auto _ : state) {
        const long peak = RunForPeakKb(args);
        if (peak < 0) {
            state.SkipWithError("orvane list failed");
            break;
        }
        peakKb = std::max(peakKb, peak);
    }
    state.counters["peak_mb"] = static_cast<double>(peakKb) / 1024.0;
    if (std::getenv("ORVANE_BENCH_KEEP") == nullptr) {
        fs::remove_all(folder);
    }
}
BENCHMARK(ListJson)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
