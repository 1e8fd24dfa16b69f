#pragma once

#include <string>

#include <QDialog>

class QLabel;

// Dialog 146, "Link to PC File": offered when an entry without a link is launched. The group
// "Choose an Option" with the explanation and the entry's name, and three buttons, each of
// which ends the dialog with its own identifier as the result (ELinkChoice).
class CLinkPcFileDlg : public QDialog {
    Q_OBJECT

public:
    static constexpr int kDialogId = 146;

    explicit CLinkPcFileDlg(const std::string& entryName, QWidget* parent = nullptr);

    // The text the dialog shows.
    const QString& Text() const { return m_strText; }

private:
    QString m_strText;
};
