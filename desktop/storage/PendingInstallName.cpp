#include "desktop/storage/PendingInstallName.h"

#include "catalog/CFileEntry.h"
#include "desktop/storage/PalmFileHeader.h"

namespace {

bool IsControlCharacter(char c) {
    return static_cast<unsigned char>(c) < 0x20;
}

} // namespace

std::string PcFileName(const std::string& path) {
    return path.substr(path.rfind('/') + 1);
}

std::optional<std::string> QueuedDatabaseName(const std::string& path, int destination,
                                              bool queued) {
    const std::string fileName = PcFileName(path);
    if (!queued || !IsRamCompatibleName(fileName)) {
        return std::nullopt;
    }
    std::optional<std::string> name = PalmDatabaseNameIn(path);
    if (name && destination != 0) {
        *name += fileName.substr(fileName.rfind('.'));
    }
    return name;
}

std::string PendingInstallName(const std::string& path, int destination, bool queued) {
    if (std::optional<std::string> database = QueuedDatabaseName(path, destination, queued)) {
        return std::move(*database);
    }
    std::string name = PcFileName(path);
    const std::size_t dot = name.find('.');
    if (destination == 0 && dot != std::string::npos && dot != 0) {
        name.erase(dot);
    }
    return name;
}

std::optional<std::string> CardFileNameFault(const std::string& name) {
    if (name.empty() || name == "." || name == "..") {
        return "it has no file name";
    }
    for (const char c : name) {
        if (IsControlCharacter(c)) {
            return "its name holds a control character, which a card's file names cannot hold";
        }
    }
    if (const std::size_t bad = name.find_first_of("\\/:*?\"<>|"); bad != std::string::npos) {
        return std::string("its name holds the character ") + name[bad] +
               ", which a card's file names cannot hold";
    }
    return std::nullopt;
}
