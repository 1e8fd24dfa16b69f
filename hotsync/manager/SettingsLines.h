#pragma once

#include <functional>
#include <string>

// Reads the text of a settings file of `key = value` lines (blank lines and lines starting with
// '#' are passed over), handing each key and value, trimmed, to apply. Throws CHotSyncFailure
// naming the file and line ("PATH:3: cannot read "LINE"") for a line without '=' or one that
// apply refuses (answers false).
void ReadSettingsLines(
    const std::string& text, const std::string& path,
    const std::function<bool(const std::string& key, const std::string& value)>& apply);
