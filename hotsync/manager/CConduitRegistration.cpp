/*
 * Finds and parses the text file that registers a conduit module. ForModule derives the file's
 * path with FileOf, lets ReadSettingsLines split it into keys and values, and stores each through
 * Apply, whose false marks an unknown key or an unusable value. DataFolderIn later joins the
 * parsed folder name to a user's folder.
 */
#include "hotsync/manager/CConduitRegistration.h"

#include <filesystem>

#include "hotsync/manager/CHotSyncFailure.h"
#include "hotsync/manager/SettingsLines.h"
#include "platform/files/AtomicFile.h"

namespace {

// Four characters, the first in the most significant byte.
bool ParseCode(const std::string& text, std::uint32_t& code) {
    if (text.size() != 4) {
        return false;
    }
    code = 0;
    for (const char c : text) {
        // "DATA" becomes 0x44415441. The cast to unsigned char keeps a character above 0x7F from
        // sign-extending over the bytes already shifted in.
        code = (code << 8) | static_cast<unsigned char>(c);
    }
    return true;
}

bool IsFolderName(const std::string& name) {
    // "." and ".." would name the user's folder itself or its parent. The length 3 is given
    // because the set ends in a zero character, which a plain literal would lose.
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

bool Apply(SConduitRegistration& registration, const std::string& key, const std::string& value) {
    if (key == "creator") {
        return ParseCode(value, registration.m_dwCreator);
    }
    if (key == "type") {
        return ParseCode(value, registration.m_dwType);
    }
    if (key == "folder") {
        registration.m_strFolder = value;
        return IsFolderName(value);
    }
    return false;
}

} // namespace

std::string SConduitRegistration::FileOf(const std::string& modulePath) {
    // Only the last extension is replaced: "a.b.so" gives "a.b.conduit".
    return std::filesystem::path(modulePath).replace_extension(".conduit").string();
}

SConduitRegistration SConduitRegistration::ForModule(const std::string& modulePath) {
    const std::string path = FileOf(modulePath);
    std::string bytes;
    if (!ReadWholeFile(path, bytes)) {
        throw CHotSyncFailure("the conduit " + modulePath + " is not registered: " + path +
                              " cannot be read");
    }
    SConduitRegistration registration;
    registration.m_strModule = modulePath;
    bool hasCreator = false;
    bool hasType = false;
    ReadSettingsLines(bytes, path, [&](const std::string& key, const std::string& value) {
        // Presence is tracked apart from the values, as the codes start at 0 and do not tell
        // whether a line set them. The folder needs no flag, since an empty name is never
        // accepted.
        hasCreator = hasCreator || key == "creator";
        hasType = hasType || key == "type";
        return Apply(registration, key, value);
    });
    if (!hasCreator || !hasType || registration.m_strFolder.empty()) {
        throw CHotSyncFailure(path + ": creator, type and folder must all be given");
    }
    return registration;
}

std::string SConduitRegistration::DataFolderIn(const std::string& userFolder) const {
    // "/u/x" and "/u/x/" both give "/u/x/Orvane/" for the folder "Orvane".
    const bool separated = !userFolder.empty() && userFolder.back() == '/';
    return userFolder + (separated ? "" : "/") + m_strFolder + "/";
}
