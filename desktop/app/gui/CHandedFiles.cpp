#include "desktop/app/gui/CHandedFiles.h"

#include <QThread>
#include <QTimer>

namespace {

// How often to look again while a dialog or menu of the program is open.
constexpr int kRetryMs = 100;

} // namespace

CHandedFiles::CHandedFiles(QObject* parent) : QObject(parent) {}

void CHandedFiles::Add(std::vector<std::string> files) {
    m_waiting.push_back(std::move(files));
    HandOnWhenFree();
}

void CHandedFiles::SetTarget(Target target) {
    m_target = std::move(target);
    HandOnWhenFree();
}

void CHandedFiles::HandOnWhenFree() {
    if (!m_target || m_waiting.empty() || m_bScheduled) {
        return;
    }
    m_bScheduled = true;
    // From the program's own event loop: a dialog's loop has the user in the middle of
    // something, and an install would ask its questions on top of it.
    const int delay = QThread::currentThread()->loopLevel() <= 1 ? 0 : kRetryMs;
    QTimer::singleShot(delay, this, [this] {
        m_bScheduled = false;
        if (QThread::currentThread()->loopLevel() > 1) {
            HandOnWhenFree();
            return;
        }
        while (!m_waiting.empty() && m_target) {
            const std::vector<std::string> files = std::move(m_waiting.front());
            m_waiting.erase(m_waiting.begin());
            m_target(files);
        }
    });
}
