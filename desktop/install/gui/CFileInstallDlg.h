#pragma once

#include <QDialog>

// Dialog 1057, "File Installation": a converter that is not installed could take the file.
// Each button ends the dialog with its own identifier (EFileInstallChoice); closing it gives
// Rejected, which counts as Cancel.
class CFileInstallDlg : public QDialog {
    Q_OBJECT

public:
    static constexpr int kDialogId = 1057;

    explicit CFileInstallDlg(QWidget* parent = nullptr);
};
