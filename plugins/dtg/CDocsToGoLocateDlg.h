#pragma once

#include <QDialog>

#include <string>

#include "plugins/dtg/IDocsToGoSetupDialogs.h"
#include "plugins/dtg/IFileChooser.h"

// Dialog 2000, "Steps for Installing DocsToGo": "&Locate" (2000) asks the file chooser for
// "Open DocsToGo.exe" and hands the pick to the check, closing with OK once it is accepted;
// "&Cancel" is the default button.
class CDocsToGoLocateDlg : public QDialog {
public:
    CDocsToGoLocateDlg(std::string startFolder, IDocsToGoSetupDialogs::PickCheck check,
                       IFileChooser& chooser, QWidget* parent);

private:
    void Locate();

    std::string m_strStartFolder;
    IDocsToGoSetupDialogs::PickCheck m_check;
    IFileChooser& m_chooser;
};
