/*
 * Shows the box only when a QApplication exists and the caller is on its thread; otherwise the 0
 * lets ShowPluginMessage fall back to ShowMessageBox.
 */
#include "plugins/common/PluginMessageBoxModule.h"

#include <QApplication>
#include <QMessageBox>
#include <QThread>

extern "C" __attribute__((visibility("default"))) int OVShowPluginMessage(const char* text,
                                                                          std::size_t size) {
    const QCoreApplication* application = QCoreApplication::instance();
    if (qobject_cast<const QApplication*>(application) == nullptr ||
        QThread::currentThread() != application->thread()) {
        return 0;
    }
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Orvane Pro"),
                    QString::fromUtf8(text, static_cast<qsizetype>(size)), QMessageBox::Ok,
                    QApplication::activeWindow());
    // Without this, Qt could take markup-like characters in a path or error text for rich text.
    box.setTextFormat(Qt::PlainText);
    box.exec();
    return 1;
}
