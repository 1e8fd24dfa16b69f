#include "desktop/install/InstallMessages.h"

std::string ReinstallQuestion(const std::string& fileName, int destination) {
    const std::string place =
        destination == 0 ? std::string("in RAM") : "on Card" + std::to_string(destination);
    return "A file named " + fileName + " is already installed " + place +
           "\n\nIf you want to continue to install over this this file, click Yes. If you do, it "
           "may result in two references to the same file in Orvane.\n\nClick No to skip "
           "install.";
}

std::string FolderNotInstalledMessage(const std::string& path) {
    return path + " is a folder and cannot be installed; only files can.";
}

std::string NotInstalledMessage(const std::string& path, const std::string& reason) {
    return path + " cannot be installed: " + reason + ".";
}
