/*
 * Reads and writes a user's settings file. Load starts from the defaults and has Apply take over
 * each key and value, or return false for an unknown key or a bad number. Save builds the text
 * anew from the fields, so comments a person added to the file are not kept.
 */
#include "hotsync/manager/CUserSyncSettings.h"

#include <charconv>

#include "hotsync/manager/SettingsLines.h"
#include "platform/files/AtomicFile.h"

namespace {

// The whole text must be a number: "12" parses, while "", "12x" and "+1" are refused.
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
        // Parsed into a local first, so that only a valid number sets the optional.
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
    ReadSettingsLines(bytes, path, [&](const std::string& key, const std::string& value) {
        return Apply(settings, key, value);
    });
    return settings;
}

void CUserSyncSettings::Save(const std::string& userFolder) const {
    std::string text = "# HotSync settings of this user\n";
    text += "permanent-action = " + std::to_string(m_nPermanentAction) + "\n";
    // Left out when unset, so that the next Load finds no temporary action; a 0 that was set is
    // written.
    if (m_temporaryAction) {
        text += "temporary-action = " + std::to_string(*m_temporaryAction) + "\n";
    }
    if (!m_strDevice.empty()) {
        text += "device = " + m_strDevice + "\n";
    }
    ReplaceFileIfChanged(userFolder + kFileName, text);
}
