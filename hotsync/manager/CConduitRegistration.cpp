#include "hotsync/manager/CConduitRegistration.h"

#include <filesystem>
#include <sstream>

#include "hotsync/manager/CHotSyncFailure.h"
#include "platform/files/AtomicFile.h"

namespace {

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// Four characters, the first in the most significant byte.
bool ParseCode(const std::string& text, std::uint32_t& code) {
    if (text.size() != 4) {
        return false;
    }
    code = 0;
    for (const char c : text) {
        code = (code << 8) | static_cast<unsigned char>(c);
    }
    return true;
}

bool IsFolderName(const std::string& name) {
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
    std::istringstream in(bytes);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        line = Trim(line);
        if (line.empty() || line[0] == '#') {
            continue;
        }
        const auto equals = line.find('=');
        const std::string key = equals == std::string::npos ? line : Trim(line.substr(0, equals));
        if (equals == std::string::npos ||
            !Apply(registration, key, Trim(line.substr(equals + 1)))) {
            throw CHotSyncFailure(path + ":" + std::to_string(number) + ": not a setting: " + line);
        }
        hasCreator = hasCreator || key == "creator";
        hasType = hasType || key == "type";
    }
    if (!hasCreator || !hasType || registration.m_strFolder.empty()) {
        throw CHotSyncFailure(path + ": creator, type and folder must all be given");
    }
    return registration;
}

std::string SConduitRegistration::DataFolderIn(const std::string& userFolder) const {
    const bool separated = !userFolder.empty() && userFolder.back() == '/';
    return userFolder + (separated ? "" : "/") + m_strFolder + "/";
}
