#pragma once

#include <optional>

// The answer of the "Confirm File Delete" question: unfile the entries only ("Delete
// Shortcut", the default) or delete the files from the handheld ("Delete File").
enum class EDeleteChoice { DeleteShortcut, DeleteFile };

// Asks the "Confirm File Delete" question: the widgets answer it with CConfirmDeleteDlg, the
// command line from its options, tests with a script.
class IDeleteConfirmer {
public:
    virtual ~IDeleteConfirmer() = default;
    // None when the user cancels the deletion.
    virtual std::optional<EDeleteChoice> ConfirmDelete() = 0;
};
