#include "desktop/views/gui/ViewInstaller.h"

#include <QFile>
#include <QMimeData>
#include <QUrl>

#include "desktop/conversion/CConverterRegistry.h"
#include "desktop/session/CDesktopSession.h"
#include "desktop/views/IViewHost.h"

int InstallFromView(IViewHost& host, IInstallDialogs& dialogs,
                    const std::function<int(CFileInstaller&)>& install) {
    return host.Session().Install(dialogs, ConverterRegistry(), install);
}

std::vector<std::string> DroppedPaths(const QMimeData& data) {
    std::vector<std::string> paths;
    for (const QUrl& url : data.urls()) {
        const QString text = url.isLocalFile() ? url.toLocalFile() : url.toString();
        paths.push_back(QFile::encodeName(text).toStdString());
    }
    return paths;
}
