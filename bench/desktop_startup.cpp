// Start-up of the desktop program's main window, from validating the user to the first paint
// of the file list, for a user whose catalog holds 10,000 entries.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>

#include "bench/QtBenchmarkMain.h"
#include "catalog/CFileCatalog.h"
#include "catalog/CFolderTree.h"
#include "desktop/frame/gui/CMainFrame.h"
#include "desktop/users/CDesktopUsers.h"
#include "desktop/users/CPlatformUserLibrary.h"
#include "desktop/users/IUserChooser.h"
#include "desktop/views/gui/CFilesView.h"
#include "palm/FourCharCode.h"
#include "platform/hotsync/HotSyncUserData.h"
#include "platform/messagebox/CMessageBoxService.h"
#include "platform/messagebox/CNonInteractiveMessageBox.h"

namespace {

namespace fs = std::filesystem;

// Nobody answers: the benchmark's user is synchronised, so no dialog is expected.
class CNoChooser : public IUserChooser {
public:
    std::optional<CHotSyncUser> ChooseUser(const std::vector<CHotSyncUser>&) override {
        return std::nullopt;
    }
};

// Sees the first paint of a widget.
class CPaintWatch : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            m_bPainted = true;
        }
        return QObject::eventFilter(watched, event);
    }
    bool m_bPainted = false;
};

// A HOME of its own with one synchronised HotSync user whose catalog has `entries` entries,
// spread over the RAM and card 1, in one folder and unfiled.
void PrepareHome(int entries) {
    const fs::path home = fs::temp_directory_path() / "orvane-bench-desktop";
    fs::remove_all(home);
    fs::create_directories(home);
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (home / "run").c_str(), 1);
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME"}) {
        unsetenv(variable);
    }
    std::string error;
    if (AddHotSyncUser("Bench", 1, &error) < 0) {
        std::fprintf(stderr, "desktop_startup: %s\n", error.c_str());
        std::exit(1);
    }
    std::string folder;
    GetHotSyncUserFolderPath(1, folder);
    folder += "Orvane/";
    fs::create_directories(folder);
    CFolderTree* tree = GetFolderTree(folder, true);
    const std::uint32_t folderId = tree->CreateFolder(0, "Bench folder");
    ReleaseFolderTree();
    CFileCatalog* catalog = GetFileCatalog(folder, true);
    for (int i = 0; i < entries; ++i) {
        auto entry = std::make_unique<CFileEntry>();
        entry->m_strName = "File " + std::to_string(i);
        entry->m_dwDeviceId = static_cast<std::uint32_t>(i + 1);
        entry->m_dwFolderId = i % 2 == 0 ? folderId : 0;
        entry->m_wStorage = static_cast<std::uint16_t>(i % 2);
        entry->m_dwType = PalmCode("appl");
        entry->m_dwCreator = PalmCode("BnCh");
        entry->m_dwSize = static_cast<std::uint32_t>(i * 37);
        catalog->InsertIntoFolder(std::move(entry));
    }
    ReleaseFileCatalog();
}

void BM_StartUpToFirstPaint(benchmark::State& state) {
    PrepareHome(static_cast<int>(state.range(0)));
    CMessageBoxService::Instance().InstallBackend(std::make_shared<CNonInteractiveMessageBox>());
    CPlatformUserLibrary library;
    CNoChooser chooser;
    for (auto _ : state) {
        CDesktopUsers users(library, chooser);
        std::unique_ptr<CMainFrame> frame = CMainFrame::Create(users);
        if (frame == nullptr) {
            state.SkipWithError("the main window could not be made");
            break;
        }
        CPaintWatch watch;
        frame->FilesPane()->CurrentItemView()->viewport()->installEventFilter(&watch);
        frame->showMaximized();
        QElapsedTimer bound;
        bound.start();
        while (!watch.m_bPainted && bound.elapsed() < 5000) {
            QApplication::processEvents();
        }
        state.PauseTiming();
        frame->close();
        frame.reset(); // writes files.dat and folder.dat back: not part of the start-up
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(BM_StartUpToFirstPaint)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

ORVANE_QT_BENCHMARK_MAIN()
