#include "plugins/dtg/CQtFileChooser.h"

#include <QFileDialog>

std::optional<std::string> CQtFileChooser::ChooseFile(const SRequest& request, QWidget* parent) {
    QFileDialog dialog(parent, QString::fromStdString(request.m_strTitle),
                       QString::fromStdString(request.m_strStartFolder),
                       QString::fromStdString(request.m_strFilter));
    dialog.setObjectName(QString::fromLatin1(kDialogName));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().front().toStdString();
}
