#include <QApplication>
#include <QIcon>

#include "desktop/app/gui/ApplicationIdentity.h"
#include "desktop/app/gui/CDesktopApplication.h"
#include "desktop/app/gui/CDesktopCommandLine.h"
#include "platform/files/FileSizeSignal.h"

int main(int argc, char** argv) {
    ReportFileSizeLimitAsWriteErrors();
    // The icon lives in the ovdesktop library, whose resources are not linked in on their own.
    Q_INIT_RESOURCE(ovdesktop);
    ApplyApplicationIdentity();
    CDesktopCommandLine commandLine;
    commandLine.Process(argc, argv);
    // A screenshot needs no screen: without a display it runs offscreen.
    if (commandLine.ScreenshotFile() && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/ovdesktop/ovdesktop.png")));
    CDesktopApplication desktop;
    return desktop.Run(commandLine.ScreenshotFile(), commandLine.Files());
}
