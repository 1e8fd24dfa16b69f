// One batch of storage moves: 1,000 selected RAM files of a 10,000-entry catalog moved to card
// 1, each checked against the rules and the overwrite question, then files.dat saved once.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "catalog/CFileCatalog.h"
#include "desktop/storage/CStorageMover.h"
#include "desktop/storage/IPendingInstalls.h"
#include "palm/FourCharCode.h"
#include "platform/messagebox/CMessageBoxService.h"
#include "platform/messagebox/CScriptedMessageBox.h"

namespace {

namespace fs = std::filesystem;

class CNoInstalls : public IPendingInstalls {
public:
    int RetargetPendingInstall(const CFileEntry&, std::uint16_t) override { return 0; }
    int WithdrawPendingInstall(const CFileEntry&) override { return 0; }
};

// A catalog of `entries` files in 20 folders, half in RAM and half on card 1 with their
// paths, and the RAM files of the first folders that a selection of `selected` would take.
struct SCatalog {
    std::unique_ptr<CFileCatalog> catalog;
    std::vector<CFileEntry*> selection;
};

SCatalog MakeCatalog(const std::string& folder, int entries, int selected) {
    SCatalog made{std::make_unique<CFileCatalog>(folder), {}};
    for (int i = 0; i < entries; ++i) {
        auto entry = std::make_unique<CFileEntry>();
        entry->m_strName = "Launcher Database " + std::to_string(i);
        entry->m_dwFolderId = static_cast<std::uint32_t>(i % 20) + 1;
        entry->m_wStorage = static_cast<std::uint16_t>(i % 2);
        if (entry->m_wStorage != 0) {
            entry->m_strPath = "/PALM/Launcher/" + entry->m_strName + ".pdb";
        }
        entry->m_dwType = PalmCode("DATA");
        entry->m_dwSize = 4096;
        CFileEntry* filed = made.catalog->InsertIntoFolder(std::move(entry));
        if (filed->IsInRam() && static_cast<int>(made.selection.size()) < selected) {
            made.selection.push_back(filed);
        }
    }
    return made;
}

void BM_MoveSelectionToCard(benchmark::State& state) {
    const fs::path folder = fs::temp_directory_path() / "orvane-bench-storage-moves";
    fs::create_directories(folder);
    CMessageBoxService::Instance().InstallBackend(std::make_shared<CScriptedMessageBox>());
    CNoInstalls installs;
    int adjustments = 0;
    for (auto _ : state) {
        state.PauseTiming();
        SCatalog made = MakeCatalog(folder.string() + "/", static_cast<int>(state.range(0)),
                                    static_cast<int>(state.range(1)));
        state.ResumeTiming();
        CStorageMover mover(*made.catalog, installs,
                            [&](std::uint32_t, bool, int) { ++adjustments; });
        const SBatchResult batch = mover.MoveToCard(made.selection, 1);
        benchmark::DoNotOptimize(batch);
        if (batch.nDone != state.range(1) || !batch.bSaved) {
            state.SkipWithError("the batch did not move every selected file");
        }
        state.PauseTiming();
        made.catalog.reset();
        state.ResumeTiming();
    }
    // One free-space adjustment (and one save of files.dat) per batch.
    state.counters["adjustments"] =
        benchmark::Counter(adjustments, benchmark::Counter::kAvgIterations);
    CMessageBoxService::Instance().InstallBackend(nullptr);
    fs::remove_all(folder);
}
BENCHMARK(BM_MoveSelectionToCard)
    ->Args({10000, 1000})
    ->Args({100000, 1000})
    ->Unit(benchmark::kMillisecond);

} // namespace
