#include "desktop/app/gui/CDesktopApplication.h"

#include <cstdio>
#include <stdexcept>

#include <QApplication>
#include <QPixmap>
#include <QTimer>

#include "desktop/app/CStartupGate.h"
#include "desktop/app/gui/CHandedFiles.h"
#include "desktop/app/gui/CQtMessageBoxBackend.h"
#include "desktop/frame/gui/CFrameWindowListing.h"
#include "desktop/frame/gui/CMainFrame.h"
#include "desktop/handover/HandOver.h"
#include "desktop/users/CDesktopUsers.h"
#include "desktop/users/CPlatformUserLibrary.h"
#include "desktop/users/DesktopMessages.h"
#include "desktop/users/gui/CDialogUserChooser.h"
#include "platform/hotsync/HotSyncUserData.h"
#include "platform/ipc/XdgPaths.h"
#include "platform/messagebox/CMessageBoxService.h"
#include "platform/registry/CRegistryFile.h"

namespace {

// What keeps the program from starting at all, in words naming the folder or file at fault:
// a runtime folder that is not private to this user (another user could then take the
// program's locks and windows), a users list that cannot be read (which would look like a
// PC without users), or a registry file that cannot be read (which would look like a user
// that was never chosen and no converters).
std::optional<std::string> StartupProblem() {
    try {
        OrvaneRuntimeFolder();
    } catch (const std::runtime_error& error) {
        return std::string("Orvane cannot start: ") + error.what();
    }
    std::string error;
    if (CheckHotSyncUserList(&error) != 0) {
        return "The HotSync users list cannot be read: " + error;
    }
    if (const std::optional<std::string> registry = RegistryReadProblem()) {
        return "The registry cannot be read: " + *registry;
    }
    return std::nullopt;
}

} // namespace

CDesktopApplication::CDesktopApplication() : m_handedFiles(std::make_unique<CHandedFiles>()) {}

CDesktopApplication::~CDesktopApplication() {
    m_listing.reset();
    m_frame.reset();
}

int CDesktopApplication::HandOverToRunningCopy(const std::vector<std::string>& files) {
    switch (HandToRunningCopy(CFrameWindowListing::kClassName, SOpenRequest{files})) {
    case EHandOver::Handed:
        return 0;
    case EHandOver::Busy:
        std::fprintf(stderr, "ovdesktop: %s\n", kMsgRunningCopyBusy);
        return 0;
    case EHandOver::NoWindow:
        break;
    }
    ShowMessageBox(kMsgAlreadyRunning);
    return 1;
}

int CDesktopApplication::Run(const std::optional<std::string>& screenshotFile,
                             const std::vector<std::string>& files) {
    CMessageBoxService::Instance().InstallInteractiveBackend(
        std::make_shared<CQtMessageBoxBackend>());

    if (const std::optional<std::string> problem = StartupProblem()) {
        ShowMessageBox(*problem);
        return 1;
    }
    CStartupGate gate;
    // Listed before the HotSync status is asked, so that a HotSync starting from now on finds
    // the window and closes it: its close waits in the event loop until the frame is up.
    const auto listWindow = [this] {
        m_listing = std::make_unique<CFrameWindowListing>([this] { CloseForHotSync(); });
        m_listing->SetOpenHandler(
            [this](SOpenRequest request) { m_handedFiles->Add(std::move(request.files)); });
    };
    switch (gate.Check(listWindow)) {
    case EStartupRefusal::AlreadyRunning:
        return HandOverToRunningCopy(files);
    case EStartupRefusal::HotSyncInProgress:
        m_listing.reset();
        ShowMessageBox(kMsgHotSyncRunning);
        return 1;
    case EStartupRefusal::None:
        break;
    }

    CPlatformUserLibrary library;
    CDialogUserChooser chooser;
    CDesktopUsers users(library, chooser);
    m_frame = CMainFrame::Create(users);
    if (m_frame == nullptr) {
        return 1;
    }
    if (screenshotFile) {
        m_frame->showMaximized(); // the picture shows the whole screen, whatever was kept
    } else {
        m_frame->ShowAsLeft();
    }
    if (!files.empty()) {
        m_handedFiles->Add(files);
    }
    m_handedFiles->SetTarget(
        [this](const std::vector<std::string>& handed) { m_frame->OpenHandedFiles(handed); });

    int result = 0;
    if (screenshotFile) {
        QTimer::singleShot(0, m_frame.get(), [&] {
            result = SaveScreenshot(*screenshotFile) ? 0 : 1;
            m_frame->close();
        });
    }
    const int loopResult = QApplication::exec();
    m_handedFiles->SetTarget({});
    m_listing.reset();
    m_frame.reset();
    return result != 0 ? result : loopResult;
}

void CDesktopApplication::CloseForHotSync() {
    if (m_frame == nullptr) {
        return;
    }
    m_handedFiles->SetTarget({}); // files handed on later have no window to go to
    m_frame->close();
    // The views release the catalog and the folder tree, which writes them, before the HotSync
    // hears back.
    m_frame.reset();
    QApplication::quit();
}

bool CDesktopApplication::SaveScreenshot(const std::string& file) {
    if (!m_frame->grab().save(QString::fromStdString(file), "PNG")) {
        std::fprintf(stderr, "ovdesktop: cannot write the screenshot %s\n", file.c_str());
        return false;
    }
    std::printf("ovdesktop: screenshot saved to %s\n", file.c_str());
    return true;
}
