#include "desktop/users/gui/CDialogUserChooser.h"

#include "desktop/users/gui/CSelectUserDlg.h"
#include "platform/messagebox/CMessageBoxService.h"

std::optional<CHotSyncUser> CDialogUserChooser::ChooseUser(const std::vector<CHotSyncUser>& users) {
    if (IsNonInteractive()) {
        return std::nullopt;
    }
    CSelectUserDlg dialog(users, m_parent);
    dialog.exec();
    return dialog.Chosen();
}
