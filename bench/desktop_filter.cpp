// Find by typing in the file list: one keystroke in the filter bar over a folder of 1,000 to
// 100,000 entries, until the list has laid out and painted its first page, in details and in
// large icons. A first character looks through every row, a further one through the rows the
// text before kept, a Backspace through every row again.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>

#include "bench/QtBenchmarkMain.h"
#include "bench/support/BenchFileList.h"
#include "desktop/views/gui/CFilesView.h"
#include "desktop/views/gui/CFilterBar.h"

namespace {

namespace fs = std::filesystem;

enum EKeystroke : int { kFirst = 0, kFurther = 1, kBackspace = 2 };

// The text before the keystroke and after it: "5" keeps a third of the rows of this folder
// ("File 1xxxxx"), "55" about one in twenty.
struct SKeystroke {
    const char* szBefore;
    const char* szAfter;
};
constexpr SKeystroke kKeystrokes[] = {{"", "5"}, {"5", "55"}, {"55", "5"}};

// range(0) entries, range(1) the keystroke, range(2) the view mode.
void BM_FilterKeystroke(benchmark::State& state) {
    const fs::path folder =
        fs::temp_directory_path() / ("orvane-bench-filter-" + std::to_string(state.range(0)));
    fs::create_directories(folder);
    const std::uint32_t folderId = FillCatalog(folder.string(), static_cast<int>(state.range(0)));
    CBenchHost host(folder.string(), kStorageEverywhere);
    const SKeystroke keystroke = kKeystrokes[state.range(1)];
    int shownRows = 0;
    {
        CFilesView view(host);
        view.resize(800, 600);
        view.show();
        view.SetViewMode(static_cast<int>(state.range(2)));
        CListFilter filter;
        filter.m_dwFolderId = folderId;
        view.SetFilter(filter);
        view.OpenFilterBar();
        QLineEdit& text = view.FilterBar().Edit();
        QApplication::processEvents();
        for (auto _ : state) {
            state.PauseTiming();
            text.setText(QString::fromLatin1(keystroke.szBefore));
            QApplication::processEvents();
            state.ResumeTiming();
            text.setText(QString::fromLatin1(keystroke.szAfter));
            // The list lays its rows out and paints the page the user sees.
            QApplication::processEvents();
            view.CurrentItemView()->viewport()->repaint();
        }
        shownRows = view.RowCount();
    }
    state.counters["rows_shown"] = shownRows;
    host.Release();
    fs::remove_all(folder);
}

} // namespace

BENCHMARK(BM_FilterKeystroke)
    ->ArgsProduct({{1000, 10000, 100000},
                   {kFirst, kFurther, kBackspace},
                   {CFilesView::kDetails, CFilesView::kLargeIcons}})
    ->Unit(benchmark::kMillisecond);

ORVANE_QT_BENCHMARK_MAIN()
