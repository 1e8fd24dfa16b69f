#pragma once

#include <optional>
#include <vector>

#include <QDialog>

#include "desktop/users/CHotSyncUser.h"

class QListWidget;
class QListWidgetItem;
class QPushButton;

// Dialog 1054 "Select a User": the HotSync users by name, sorted, the first one selected. OK or
// a double click on a name takes that user; OK is unavailable while the list is empty.
class CSelectUserDlg : public QDialog {
    Q_OBJECT

public:
    static constexpr int kDialogId = 1054;
    static constexpr int kListBoxId = 1156;

    explicit CSelectUserDlg(std::vector<CHotSyncUser> users, QWidget* parent = nullptr);

    // The user taken by OK or a double click; none before that or after Cancel.
    const std::optional<CHotSyncUser>& Chosen() const { return m_chosen; }
    QListWidget* UserList() const { return m_list; }

    void accept() override;

private:
    void OnDoubleClicked(QListWidgetItem* item);

    std::vector<CHotSyncUser> m_users;
    std::optional<CHotSyncUser> m_chosen;
    QListWidget* m_list = nullptr;
    QPushButton* m_ok = nullptr;
};
