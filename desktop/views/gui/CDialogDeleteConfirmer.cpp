#include "desktop/views/gui/CDialogDeleteConfirmer.h"

#include "desktop/views/gui/CConfirmDeleteDlg.h"
#include "platform/messagebox/CMessageBoxService.h"

std::optional<EDeleteChoice> CDialogDeleteConfirmer::ConfirmDelete() {
    if (IsNonInteractive()) {
        return std::nullopt;
    }
    CConfirmDeleteDlg dialog(m_parent);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.IsDeleteFile() ? EDeleteChoice::DeleteFile : EDeleteChoice::DeleteShortcut;
}
