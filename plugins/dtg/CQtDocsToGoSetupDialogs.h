#pragma once

#include "plugins/dtg/IDocsToGoSetupDialogs.h"

class IFileChooser;

// The setup dialogs as Qt dialogs over the desktop program's active window; the locate dialog
// asks the chooser for the file. Without a Qt program to show them in, or with
// ORVANE_NONINTERACTIVE=1, they are cancelled unseen.
class CQtDocsToGoSetupDialogs : public IDocsToGoSetupDialogs {
public:
    explicit CQtDocsToGoSetupDialogs(IFileChooser& chooser) : m_chooser(chooser) {}

    bool ShowStep1(const std::string& vendorAddress) override;
    void RunLocate(const std::string& startFolder, const PickCheck& check) override;

private:
    static bool CanShow();

    IFileChooser& m_chooser;
};
