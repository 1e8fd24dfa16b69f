#include "conduit/gui/CQtConduitDialogs.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "conduit/gui/CActionDlg.h"
#include "platform/messagebox/CMessageBoxService.h"

namespace {

bool HasDisplay() {
    return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr ||
           std::getenv("QT_QPA_PLATFORM") != nullptr;
}

} // namespace

void CQtConduitDialogs::RunActionDialog(CActionDlgRules& rules) {
    if (IsNonInteractive() || (QApplication::instance() == nullptr && !HasDisplay())) {
        std::fprintf(stderr, "orvane: message: %s dialog cancelled: no display\n",
                     CActionDlgRules::Title().c_str());
        rules.Cancel();
        return;
    }
    static int argc = 1;
    static char name[] = "OVSync";
    static char* argv[] = {name, nullptr};
    std::unique_ptr<QApplication> ownApplication;
    if (QApplication::instance() == nullptr) {
        ownApplication = std::make_unique<QApplication>(argc, argv);
    }
    CActionDlg dialog(rules, m_strLibraryFolder, QApplication::activeWindow());
    dialog.exec();
}
