#include "platform/processes/ShellOpen.h"

#include <cstdlib>

#include "platform/processes/CChildProcess.h"

namespace {

std::vector<std::string> SplitWords(const std::string& text) {
    std::vector<std::string> words;
    std::size_t start = text.find_first_not_of(" \t");
    while (start != std::string::npos) {
        const std::size_t end = text.find_first_of(" \t", start);
        words.push_back(text.substr(start, end - start));
        start = text.find_first_not_of(" \t", end);
    }
    return words;
}

} // namespace

std::vector<std::string> ShellOpenCommand(const std::string& path) {
    const char* setting = std::getenv("ORVANE_OPEN_COMMAND");
    std::vector<std::string> command = SplitWords(setting != nullptr ? setting : "");
    if (command.empty()) {
        command.push_back("xdg-open");
    }
    command.push_back(!path.empty() && path.front() == '-' ? "./" + path : path);
    return command;
}

bool ShellOpenPath(const std::string& path, std::string* error) {
    CChildProcess opener = CChildProcess::Start(ShellOpenCommand(path));
    if (!opener.Started()) {
        if (error != nullptr) {
            *error = opener.ErrorText();
        }
        return false;
    }
    opener.Detach();
    return true;
}
