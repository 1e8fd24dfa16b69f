#pragma once

#include <string>

#include "conduit/settings/IConduitDialogs.h"

// The conduit's dialogs as Qt windows. Under ORVANE_NONINTERACTIVE=1, or without a display to
// show them on, the dialog is cancelled (with a line on standard error saying so). A Qt
// application is made for the dialog when the HotSync Manager has none.
class CQtConduitDialogs : public IConduitDialogs {
public:
    explicit CQtConduitDialogs(std::string libraryFolder)
        : m_strLibraryFolder(std::move(libraryFolder)) {}

    void RunActionDialog(CActionDlgRules& rules) override;

private:
    std::string m_strLibraryFolder;
};
