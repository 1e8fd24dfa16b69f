// Scrolling the file list in details mode through one folder of 1,000 to 100,000 entries: the
// cost of a painted page must not grow with the folder or with the scroll position.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <QApplication>
#include <QScrollBar>
#include <QTreeView>

#include "bench/QtBenchmarkMain.h"
#include "catalog/CFileCatalog.h"
#include "catalog/CFolderTree.h"
#include "catalog/COVDeskConfig.h"
#include "catalog/CardKind.h"
#include "desktop/session/CDesktopSession.h"
#include "desktop/views/IViewHost.h"
#include "desktop/views/gui/CFilesView.h"
#include "palm/FourCharCode.h"

namespace {

namespace fs = std::filesystem;

// Only what the file list asks of the frame: the folder's session, with an SD card in slot 1.
class CBenchHost : public IViewHost {
public:
    explicit CBenchHost(std::string folder, int storage)
        : m_session(std::move(folder), {}, CDesktopSession::EClose::LeaveAsSaved),
          m_nStorage(storage) {
        m_session.OpenCatalog();
        m_session.OpenFolders();
        m_session.OpenSettings();
        m_session.Settings()->m_wCard1Kind = kCardKindSd;
        m_session.Settings()->m_strCard1Name = "SD Card";
    }
    CDesktopSession& Session() const override { return m_session; }
    int StorageSelector() const override { return m_nStorage; }
    bool ShowHidden() const override { return false; }
    int SavedNodeKind() const override { return 0; }
    std::uint32_t SavedNodeId() const override { return 0; }

private:
    mutable CDesktopSession m_session;
    int m_nStorage;
};

// A user data folder with one folder holding the entries, every other one on card 1.
std::uint32_t FillCatalog(const std::string& folder, int entries) {
    CFolderTree* tree = GetFolderTree(folder, true);
    const std::uint32_t folderId = tree->CreateFolder(0, "Big");
    CFileCatalog* catalog = GetFileCatalog(folder, true);
    for (int i = 0; i < entries; ++i) {
        auto entry = std::make_unique<CFileEntry>();
        entry->m_strName = "File " + std::to_string(100000 + i);
        entry->m_dwFolderId = folderId;
        entry->m_wStorage = static_cast<std::uint16_t>(i % 2);
        entry->m_dwType = PalmCode("appl");
        entry->m_dwSize = static_cast<std::uint32_t>(i * 37);
        entry->m_dwDate = kPalmEpochOffset + static_cast<std::uint32_t>(i) * 600;
        catalog->InsertIntoFolder(std::move(entry));
    }
    return folderId;
}

// Paints page after page from the top to the bottom and back; range(0) entries, range(1) the
// storage selector (3: every entry matches; 0: RAM only, rows found through the position cache).
void BM_ScrollDetails(benchmark::State& state) {
    const fs::path folder =
        fs::temp_directory_path() / ("orvane-bench-scroll-" + std::to_string(state.range(0)));
    fs::create_directories(folder);
    const std::uint32_t folderId = FillCatalog(folder.string(), static_cast<int>(state.range(0)));
    int64_t paintedRows = 0;
    {
        // Each size has a catalog of its own: the session releases it when it ends.
        CBenchHost host(folder.string(), static_cast<int>(state.range(1)));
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
    fs::remove_all(folder);
}

} // namespace

BENCHMARK(BM_ScrollDetails)
    ->ArgsProduct({{1000, 10000, 100000}, {3, 0}})
    ->Unit(benchmark::kMicrosecond);

ORVANE_QT_BENCHMARK_MAIN()
