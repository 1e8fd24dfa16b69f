#include "desktop/app/gui/ApplicationIdentity.h"

#include <QGuiApplication>

void ApplyApplicationIdentity() {
    QCoreApplication::setApplicationName(QStringLiteral("ovdesktop"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.04"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.orvane.ovdesktop"));
}
