#pragma once

#include "desktop/storage/DeleteChoice.h"

class QWidget;

// Answers "Confirm File Delete" with CConfirmDeleteDlg over the given window; with
// ORVANE_NONINTERACTIVE=1 the dialog is cancelled without being shown.
class CDialogDeleteConfirmer : public IDeleteConfirmer {
public:
    explicit CDialogDeleteConfirmer(QWidget* parent) : m_parent(parent) {}
    std::optional<EDeleteChoice> ConfirmDelete() override;

private:
    QWidget* m_parent;
};
