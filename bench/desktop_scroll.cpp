// Scrolling the file list in details mode through one folder of 1,000 to 100,000 entries: the
// cost of a painted page must not grow with the folder or with the scroll position.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <QApplication>
#include <QScrollBar>
#include <QTreeView>

#include "bench/QtBenchmarkMain.h"
#include "bench/support/BenchFileList.h"
#include "catalog/CFileCatalog.h"
#include "catalog/CFolderTree.h"
#include "desktop/views/gui/CFilesView.h"

namespace {

namespace fs = std::filesystem;

// Paints page after page from the top to the bottom and back; range(0) entries, range(1) the
// storage selector (3: every entry matches; 0: RAM only, rows found through the position cache).
void BM_ScrollDetails(benchmark::State& state) {
    const fs::path folder =
        fs::temp_directory_path() / ("orvane-bench-scroll-" + std::to_string(state.range(0)));
    fs::create_directories(folder);
    const std::uint32_t folderId = FillCatalog(folder.string(), static_cast<int>(state.range(0)));
    CBenchHost host(folder.string(), static_cast<int>(state.range(1)));
    int64_t paintedRows = 0;
    {
        CFilesView view(host);
        view.resize(800, 600);
        view.show();
        view.SetViewMode(CFilesView::kDetails);
        CListFilter filter;
        filter.m_dwFolderId = folderId;
        filter.m_nStorage = static_cast<int>(state.range(1));
        view.SetFilter(filter);
        auto* details = static_cast<QTreeView*>(view.CurrentItemView());
        QApplication::processEvents();
        QScrollBar* bar = details->verticalScrollBar();
        const int pageRows = details->viewport()->height() / details->sizeHintForRow(0);
        int value = 0;
        int step = pageRows;
        for (auto _ : state) {
            value += step;
            if (value >= bar->maximum() || value <= 0) {
                step = -step;
            }
            bar->setValue(value);
            details->viewport()->repaint();
            paintedRows += pageRows;
        }
    }
    state.counters["rows_per_page"] =
        static_cast<double>(paintedRows) / static_cast<double>(state.iterations());
    state.counters["per_row"] =
        benchmark::Counter(static_cast<double>(paintedRows),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // Each size has a catalog of its own: the open one would otherwise be reused.
    host.Release();
    fs::remove_all(folder);
}

} // namespace

BENCHMARK(BM_ScrollDetails)
    ->ArgsProduct({{1000, 10000, 100000}, {3, 0}})
    ->Unit(benchmark::kMicrosecond);

ORVANE_QT_BENCHMARK_MAIN()
