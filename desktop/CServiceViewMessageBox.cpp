#include "desktop/CServiceViewMessageBox.h"

#include "platform/MessageBoxService.h"

void CServiceViewMessageBox::ShowMessage(const std::string& text) {
    ShowMessageBox(text);
}

bool CServiceViewMessageBox::AskYesNo(const std::string& text) {
    return ::AskYesNo(text);
}
