#pragma once

#include "plugins/dtg/IDocsToGoSetupDialogs.h"

// The setup dialogs as Qt dialogs over the desktop program's active window. Without a Qt
// program to show them in, or with ORVANE_NONINTERACTIVE=1, they are cancelled unseen.
class CQtDocsToGoSetupDialogs : public IDocsToGoSetupDialogs {
public:
    bool ShowStep1(const std::string& vendorAddress) override;
    void RunLocate(const std::string& startFolder, const PickCheck& check) override;

private:
    static bool CanShow();
};
