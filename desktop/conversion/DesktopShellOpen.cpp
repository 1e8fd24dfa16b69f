#include "desktop/conversion/DesktopShellOpen.h"

#include "platform/messagebox/CMessageBoxService.h"
#include "platform/processes/ShellOpen.h"

bool ShellOpenOrTell(const std::string& path) {
    std::string reason;
    if (ShellOpenFile(path, reason)) {
        return true;
    }
    ShowMessageBox("Could not open " + path + ": " + reason);
    return false;
}

int ShellOpen(const std::string& path) {
    ShellOpenOrTell(path);
    return 1;
}
