// HotSyncs of a stock handheld (one without the handheld application, whose work the HotSync
// Manager does over DLP) of 1,000 databases over loopback NetSync, beside `hotsync net list`
// and `hotsync net backup` of the same handheld: a HotSync with nothing to do, one that carries
// out a single queued deletion, and a first HotSync. Each runs on the stock handheld (stock:1)
// and, to compare, on the same handheld with the application (stock:0). The handheld is served
// in this process, as `hotsync device connect` serves it, and counts the DLP requests it
// answers: the `requests` counter of each benchmark, `db_list_requests` of them for the
// database list, with `requests_per_db` for those that read every database.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "catalog/CFileCatalog.h"
#include "hotsync/dlp/DlpCalls.h"
#include "tests/e2e/CountedHandheld.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

constexpr int kDatabases = 1000;
constexpr int kRecords = 8;
constexpr const char* kUser = "Bench";

// A HOME with the user and a pristine handheld of 1,000 record databases of 8 records (about
// 1 KB each), as a well-used handheld, never HotSynced: a stock one, or one with the
// application.
class CStockBench {
public:
    explicit CStockBench(bool stock) {
        ::setenv("ORVANE_NONINTERACTIVE", "1", 1);
        Run({"user", "add", kUser});
        std::vector<std::string> create = {"device", "create",   Pristine(), "--user",
                                           kUser,    "--ram-kb", "65536"};
        if (stock) {
            create.emplace_back("--stock");
        }
        Run(create);
        AddRecordDatabases(Pristine(), kDatabases, kRecords, 100);
    }

    std::string Pristine() const { return m_home.Path() + "/pristine"; }
    std::string Device() const { return m_home.Path() + "/device"; }
    std::string UserFolder() const { return m_home.Path() + "/.local/share/hotsync/Bench"; }
    std::string Backup() const { return m_home.Path() + "/backup"; }

    // The device and the desktop as before the first HotSync.
    void Reset() const {
        fs::remove_all(Device());
        fs::remove_all(UserFolder() + "/Orvane");
        fs::remove_all(Backup());
        const CommandResult copied = RunCommand("/bin/cp", {"-a", Pristine(), Device()});
        if (copied.exitCode != 0) {
            throw std::runtime_error("cp -a failed: " + copied.err);
        }
    }

    // `hotsync ARGS --port P` against the handheld: the requests it answered, or none when either
    // side failed (the benchmark is then skipped with the error).
    SRequestCounts Requests(std::vector<std::string> args, benchmark::State& state) const {
        const std::uint16_t port = FreeLoopbackPort();
        CCountedHandheld handheld(Device(), port);
        args.insert(args.end(), {"--port", std::to_string(port)});
        const CommandResult desktop = RunCommand(ORVANE_HOTSYNC_PATH, args);
        try {
            const SRequestCounts requests = handheld.Requests();
            if (desktop.exitCode == 0) {
                return requests;
            }
        } catch (const std::exception& error) {
            state.SkipWithError(error.what());
            return {};
        }
        state.SkipWithError((desktop.out + desktop.err).c_str());
        return {};
    }

private:
    static void Run(const std::vector<std::string>& args) {
        const CommandResult result = RunCommand(ORVANE_HOTSYNC_PATH, args);
        if (result.exitCode != 0) {
            throw std::runtime_error("hotsync " + args.front() + " failed: " + result.err);
        }
    }

    CTempHome m_home;
};

// The benchmark's handheld, stock when its argument is 1; one HOME at a time.
CStockBench& Bench(const benchmark::State& state) {
    static std::unique_ptr<CStockBench> bench;
    static int kind = -1;
    if (kind != state.range(0)) {
        bench.reset();
        bench = std::make_unique<CStockBench>(state.range(0) == 1);
        kind = static_cast<int>(state.range(0));
    }
    return *bench;
}

const std::vector<std::string> kHotSync = {"sync", "--user", kUser, "--net"};

// What each iteration starts from: the handheld as the last iteration left it (after one
// first HotSync for SyncedOnce), the pristine handheld and desktop again, or those after their
// first HotSync with one deletion queued on the desktop.
enum class EStart { AsLeft, SyncedOnce, Pristine, OneDeletionQueued };

// Queues the deletion of one database in files.dat, as the desktop program does.
void QueueOneDeletion(const CStockBench& bench) {
    CFileCatalog catalog(bench.UserFolder() + "/Orvane/");
    if (!catalog.Load()) {
        throw std::runtime_error("files.dat does not load");
    }
    for (CFileEntry* entry = catalog.GetFirst(); entry != nullptr; entry = catalog.GetNext()) {
        if (entry->m_strName == "Counted 5") {
            catalog.MarkDeleted(entry);
            break;
        }
    }
    if (!catalog.Save()) {
        throw std::runtime_error("files.dat cannot be saved");
    }
}

// Times `hotsync ARGS` against the benchmark's handheld and reports the requests of the last
// run (per database too when `perDatabase`).
void MeasureRequests(benchmark::State& state, const std::vector<std::string>& args, EStart start,
                     bool perDatabase) {
    CStockBench& bench = Bench(state);
    bench.Reset();
    if (start == EStart::SyncedOnce && bench.Requests(kHotSync, state).Total() == 0) {
        return;
    }
    SRequestCounts requests;
    for (auto _ : state) {
        if (start == EStart::Pristine || start == EStart::OneDeletionQueued) {
            state.PauseTiming();
            bench.Reset();
            if (start == EStart::OneDeletionQueued) {
                if (bench.Requests(kHotSync, state).Total() == 0) {
                    return;
                }
                QueueOneDeletion(bench);
            }
            state.ResumeTiming();
        }
        if ((requests = bench.Requests(args, state)).Total() == 0) {
            return;
        }
    }
    state.counters["requests"] = static_cast<double>(requests.Total());
    state.counters["db_list_requests"] = static_cast<double>(requests.Of(DlpCommand::kReadDbList));
    if (perDatabase) {
        state.counters["requests_per_db"] = static_cast<double>(requests.Total()) / kDatabases;
    }
}

void NoChangeHotSync(benchmark::State& state) {
    MeasureRequests(state, kHotSync, EStart::SyncedOnce, false);
}

// What one change costs: the request carried out and its record brought back.
void OneDeletionHotSync(benchmark::State& state) {
    MeasureRequests(state, kHotSync, EStart::OneDeletionQueued, false);
}

void NetList(benchmark::State& state) {
    MeasureRequests(state, {"net", "list"}, EStart::AsLeft, false);
}

void FirstHotSync(benchmark::State& state) {
    MeasureRequests(state, kHotSync, EStart::Pristine, true);
}

void NetBackup(benchmark::State& state) {
    MeasureRequests(state, {"net", "backup", "--to", Bench(state).Backup()}, EStart::Pristine,
                    true);
}

// The stock handheld (stock:1), then the same with the application (stock:0).
#define STOCK_BENCHMARK(name)                                                                      \
    BENCHMARK(name)->ArgName("stock")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()
STOCK_BENCHMARK(NoChangeHotSync);
STOCK_BENCHMARK(OneDeletionHotSync);
STOCK_BENCHMARK(NetList);
STOCK_BENCHMARK(FirstHotSync);
STOCK_BENCHMARK(NetBackup);

} // namespace
