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
