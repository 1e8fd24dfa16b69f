#pragma once

#include "desktop/users/IUserChooser.h"

class QWidget;

// Asks with CSelectUserDlg; under ORVANE_NONINTERACTIVE=1 it cancels without showing it, as
// every dialog does there.
class CDialogUserChooser : public IUserChooser {
public:
    explicit CDialogUserChooser(QWidget* parent = nullptr) : m_parent(parent) {}
    std::optional<CHotSyncUser> ChooseUser(const std::vector<CHotSyncUser>& users) override;

private:
    QWidget* m_parent;
};
