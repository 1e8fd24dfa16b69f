#include "desktop/frame/gui/CFrameWindowListing.h"

#include <cstdio>
#include <stdexcept>

#include <QApplication>
#include <QDialog>
#include <QThread>
#include <QTimer>

#include "desktop/frame/gui/CMainFrame.h"
#include "platform/windows/CWindowRegistration.h"

namespace {

// How long to wait for an open dialog's or menu's own event loop to end.
constexpr int kNestedLoopRetryMs = 10;

// Runs the task in the program's own event loop, never in a dialog's or a menu's: the close
// handler destroys the main window, which must not happen under a dialog that it opened. Open
// dialogs are cancelled and menus closed first.
void RunOutsideNestedLoops(std::function<void()> task) {
    if (QThread::currentThread()->loopLevel() <= 1) {
        task();
        return;
    }
    if (QWidget* popup = QApplication::activePopupWidget()) {
        popup->close();
    }
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QDialog*>(window);
        if (dialog != nullptr && dialog->isVisible()) {
            dialog->reject();
        }
    }
    QTimer::singleShot(kNestedLoopRetryMs, QCoreApplication::instance(),
                       [task = std::move(task)] { RunOutsideNestedLoops(task); });
}

} // namespace

CFrameWindowListing::CFrameWindowListing(std::function<void()> onClose) {
    auto onGuiThread = [](std::function<void()> task) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [task = std::move(task)] { RunOutsideNestedLoops(task); },
            Qt::QueuedConnection);
    };
    try {
        m_registration = std::make_unique<CWindowRegistration>(kClassName, CMainFrame::kTitle,
                                                               std::move(onClose), onGuiThread);
    } catch (const std::runtime_error& failure) {
        std::fprintf(stderr, "ovdesktop: the window cannot be listed for HotSync: %s\n",
                     failure.what());
    }
}

CFrameWindowListing::~CFrameWindowListing() = default;

void CFrameWindowListing::SetOpenHandler(std::function<void(SOpenRequest request)> onOpen) {
    if (m_registration == nullptr) {
        return;
    }
    // Unlike a close, a request closes no dialog: it is taken in whatever loop runs.
    const auto inAnyLoop = [](std::function<void()> task) {
        QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(task),
                                  Qt::QueuedConnection);
    };
    m_registration->SetDataHandler(
        [onOpen = std::move(onOpen)](const std::string& data) -> std::string {
            std::optional<SOpenRequest> request = DecodeOpenRequest(data);
            if (!request) {
                return "not a request of ovdesktop";
            }
            onOpen(std::move(*request));
            return kOpenRequestTaken;
        },
        inAnyLoop);
}
