/*
 * Shows a box directly when called on the application's thread or without an application object,
 * and otherwise has the application's thread show it while the caller blocks.
 */
#include "desktop/app/gui/CQtMessageBoxBackend.h"

#include <QApplication>
#include <QMessageBox>
#include <QThread>

#include "desktop/users/gui/QtText.h"

namespace {

const QString kBoxTitle = QStringLiteral("Orvane Pro");

} // namespace

EMessageBoxAnswer CQtMessageBoxBackend::Show(EMessageBoxKind kind, const std::string& text) {
    QCoreApplication* application = QCoreApplication::instance();
    // A blocking queued call to the caller's own thread would deadlock.
    if (application == nullptr || QThread::currentThread() == application->thread()) {
        return ShowHere(kind, text);
    }
    EMessageBoxAnswer answer = EMessageBoxAnswer::Ok;
    // The lambda may refer to the caller's locals because the caller waits until it has run. The
    // application's thread must be processing events and not waiting for this caller.
    QMetaObject::invokeMethod(
        application, [&] { answer = ShowHere(kind, text); }, Qt::BlockingQueuedConnection);
    return answer;
}

EMessageBoxAnswer CQtMessageBoxBackend::ShowHere(EMessageBoxKind kind, const std::string& text) {
    const bool question = kind == EMessageBoxKind::YesNo;
    QMessageBox box(QMessageBox::NoIcon, kBoxTitle, TextFromBytes(text),
                    question ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok,
                    QApplication::activeWindow());
    const int button = box.exec();
    if (!question) {
        return EMessageBoxAnswer::Ok;
    }
    return button == QMessageBox::Yes ? EMessageBoxAnswer::Yes : EMessageBoxAnswer::No;
}
