#include "desktop/CDialogUserChooser.h"

#include "desktop/CSelectUserDlg.h"
#include "platform/MessageBoxService.h"

std::optional<CHotSyncUser> CDialogUserChooser::ChooseUser(const std::vector<CHotSyncUser>& users) {
    if (IsNonInteractive()) {
        return std::nullopt;
    }
    CSelectUserDlg dialog(users, m_parent);
    dialog.exec();
    return dialog.Chosen();
}
