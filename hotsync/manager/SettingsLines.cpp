#include "hotsync/manager/SettingsLines.h"

#include <sstream>

#include "hotsync/manager/CHotSyncFailure.h"

namespace {

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

} // namespace

void ReadSettingsLines(
    const std::string& text, const std::string& path,
    const std::function<bool(const std::string& key, const std::string& value)>& apply) {
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        line = Trim(line);
        if (line.empty() || line[0] == '#') {
            continue;
        }
        const auto equals = line.find('=');
        if (equals == std::string::npos ||
            !apply(Trim(line.substr(0, equals)), Trim(line.substr(equals + 1)))) {
            throw CHotSyncFailure(path + ":" + std::to_string(number) + ": cannot read \"" + line +
                                  "\"");
        }
    }
}
