#pragma once

#include <QDialog>

class QPushButton;

// Dialog 138 "Confirm File Delete": a warning and three buttons. "Delete File" sets the delete
// file flag and closes with OK; "Delete Shortcut", the default (also Enter), clears it and
// closes with OK; "Cancel Delete" and Escape close with Cancel.
class CConfirmDeleteDlg : public QDialog {
    Q_OBJECT

public:
    static constexpr int kDialogId = 138;
    static constexpr int kDeleteFileId = 1006;
    static constexpr int kDeleteShortcutId = 1007;
    static constexpr int kCancelId = 2;

    explicit CConfirmDeleteDlg(QWidget* parent = nullptr);

    // 1 after "Delete File", 0 otherwise.
    bool IsDeleteFile() const { return m_bDeleteFile; }
    // The push button with that id, or none.
    QPushButton* Button(int id) const;

private:
    QPushButton* AddButton(int id, const char* text);

    bool m_bDeleteFile = false;
};
