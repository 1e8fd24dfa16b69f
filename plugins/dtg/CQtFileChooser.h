#pragma once

#include "plugins/dtg/IFileChooser.h"

// The file chooser as Qt's own open-file dialog: the same on every desktop, whatever native
// dialog the platform has.
class CQtFileChooser : public IFileChooser {
public:
    // The object name of the dialog it shows.
    static constexpr const char* kDialogName = "openFileDlg";

    std::optional<std::string> ChooseFile(const SRequest& request, QWidget* parent) override;
};
