#include "plugins/common/PluginMessage.h"

#include <QApplication>
#include <QMessageBox>
#include <QThread>

#include "platform/messagebox/CMessageBoxService.h"

void ShowPluginMessage(const std::string& text) {
    const QCoreApplication* application = QCoreApplication::instance();
    if (IsNonInteractive() || qobject_cast<const QApplication*>(application) == nullptr ||
        QThread::currentThread() != application->thread()) {
        ShowMessageBox(text);
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Orvane Pro"),
                    QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())),
                    QMessageBox::Ok, QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    box.exec();
}
