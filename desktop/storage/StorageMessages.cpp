#include "desktop/storage/StorageMessages.h"

std::string NotRamCompatibleMessage(const std::string& path) {
    return path + " cannot be moved to Palm RAM since file type is not compatible with RAM";
}

std::string ConvertedNoMoveMessage(const std::string& nameOrPath) {
    return nameOrPath + " was installed via a converter; file can't be moved until after HotSync";
}

std::string ExistsOnDeviceMessage(const std::string& name) {
    return name + " exists on device. Overwrite?";
}

std::string RomNoMoveMessage(const std::string& name) {
    return name + " is resides in ROM and/or is a System File. It cannot be moved to Card.";
}

std::string ConvertedNoDeleteMessage(const std::string& path) {
    return path + " was installed via a converter; file can't be deleted until after HotSync";
}

std::string RomNoDeleteMessage(const std::string& name) {
    return name + " is resides in ROM and/or is a System File. It cannot be deleted.";
}

std::string QueuedNameTakenMessage(const std::string& path, const char* action,
                                   const std::string& ownerPath) {
    return path + " cannot be " + action + " into RAM now: " + ownerPath +
           " waits in the install queue under the same file name, and the queue holds one file "
           "of a name. Install it after the next HotSync, or rename it.";
}

std::string CardNameRefusedMessage(const std::string& path, const char* action,
                                   const std::string& fault) {
    return path + " cannot be " + action + " onto a card: " + fault +
           ". Rename the file and install it again.";
}
