#include "hotsync/manager/CUserSyncSettings.h"

#include <charconv>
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

bool ParseAction(const std::string& text, std::int32_t& action) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, action);
    return !text.empty() && ec == std::errc() && ptr == end;
}

bool Apply(CUserSyncSettings& settings, const std::string& key, const std::string& value) {
    if (key == "permanent-action") {
        return ParseAction(value, settings.m_nPermanentAction);
    }
    if (key == "temporary-action") {
        std::int32_t action = 0;
        if (!ParseAction(value, action)) {
            return false;
        }
        settings.m_temporaryAction = action;
        return true;
    }
    if (key == "device") {
        settings.m_strDevice = value;
        return true;
    }
    return false;
}

} // namespace

CUserSyncSettings CUserSyncSettings::Load(const std::string& userFolder) {
    const std::string path = userFolder + kFileName;
    std::string bytes;
    CUserSyncSettings settings;
    if (!ReadWholeFile(path, bytes)) {
        return settings;
    }
    std::istringstream in(bytes);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        line = Trim(line);
        if (line.empty() || line[0] == '#') {
            continue;
        }
        const auto equals = line.find('=');
        if (equals == std::string::npos ||
            !Apply(settings, Trim(line.substr(0, equals)), Trim(line.substr(equals + 1)))) {
            throw CHotSyncFailure(path + ":" + std::to_string(number) + ": cannot read \"" + line +
                                  "\"");
        }
    }
    return settings;
}

void CUserSyncSettings::Save(const std::string& userFolder) const {
    std::string text = "# HotSync settings of this user\n";
    text += "permanent-action = " + std::to_string(m_nPermanentAction) + "\n";
    if (m_temporaryAction) {
        text += "temporary-action = " + std::to_string(*m_temporaryAction) + "\n";
    }
    if (!m_strDevice.empty()) {
        text += "device = " + m_strDevice + "\n";
    }
    ReplaceFileIfChanged(userFolder + kFileName, text);
}
