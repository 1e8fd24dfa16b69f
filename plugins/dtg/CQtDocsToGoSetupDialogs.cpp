#include "plugins/dtg/CQtDocsToGoSetupDialogs.h"

#include <QApplication>

#include "platform/messagebox/CMessageBoxService.h"
#include "plugins/dtg/CDocsToGoLocateDlg.h"
#include "plugins/dtg/CDocsToGoStep1Dlg.h"

bool CQtDocsToGoSetupDialogs::CanShow() {
    return !IsNonInteractive() && qobject_cast<QApplication*>(QCoreApplication::instance());
}

bool CQtDocsToGoSetupDialogs::ShowStep1(const std::string& vendorAddress) {
    if (!CanShow()) {
        return false;
    }
    CDocsToGoStep1Dlg dialog(vendorAddress, QApplication::activeWindow());
    return dialog.exec() == QDialog::Accepted;
}

void CQtDocsToGoSetupDialogs::RunLocate(const std::string& startFolder, const PickCheck& check) {
    if (!CanShow()) {
        return;
    }
    CDocsToGoLocateDlg dialog(startFolder, check, m_chooser, QApplication::activeWindow());
    dialog.exec();
}
