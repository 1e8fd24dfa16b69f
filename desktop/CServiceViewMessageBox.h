#pragma once

#include <string>

#include "desktop/views/ViewMessageBox.h"

// Sends the views' message boxes to the process-wide message box service, so that every box of
// the program is shown (or answered under ORVANE_NONINTERACTIVE=1, or by a test's script) in
// one place.
class CServiceViewMessageBox : public IViewMessageBox {
public:
    void ShowMessage(const std::string& text) override;
    bool AskYesNo(const std::string& text) override;
};
