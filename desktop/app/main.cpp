#include <cstdlib>

#include <QApplication>
#include <QIcon>

#include "desktop/app/CDesktopApplication.h"
#include "desktop/app/CDesktopCommandLine.h"

int main(int argc, char** argv) {
    // The icon lives in the ovdesktop library, whose resources are not linked in on their own.
    Q_INIT_RESOURCE(ovdesktop);
    // A screenshot, the help and the version need no screen: without a display they run
    // offscreen.
    if (CDesktopCommandLine::NeedsNoScreen(argc, argv) && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ovdesktop"));
    QApplication::setApplicationDisplayName(QStringLiteral("Orvane Pro"));
    QApplication::setApplicationVersion(QStringLiteral("1.04"));
    QApplication::setDesktopFileName(QStringLiteral("ovdesktop"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/ovdesktop/ovdesktop.png")));

    CDesktopCommandLine commandLine;
    commandLine.Process(application);
    CDesktopApplication desktop;
    return desktop.Run(commandLine.ScreenshotFile());
}
