#pragma once

#include <string>

// The message boxes the views show. Until the desktop program's process-wide message box
// service takes this place, the views reach their boxes through this seam; tests install a
// scripted backend.
class IViewMessageBox {
public:
    virtual ~IViewMessageBox() = default;
    virtual void ShowMessage(const std::string& text) = 0;
    // True for Yes.
    virtual bool AskYesNo(const std::string& text) = 0;
};

// Installs a backend (none: the built-in one, which honours ORVANE_NONINTERACTIVE=1 by printing
// the text on standard error and answering OK or No).
void SetViewMessageBox(IViewMessageBox* backend);
void ShowViewMessage(const std::string& text);
bool AskViewYesNo(const std::string& text);
