#include "platform/processes/ShellOpen.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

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

// xdg-open's exit codes in words.
std::string ExitReason(const std::string& command, int code) {
    switch (code) {
    case 1:
        return command + " did not understand its command line";
    case 2:
        return "the file does not exist";
    case 3:
        return "a program needed to open it is missing";
    case 4:
        return "no program could open it";
    default:
        return command + " ended with exit code " + std::to_string(code);
    }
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

bool ShellOpenFile(const std::string& path, std::string& reason, std::chrono::milliseconds settle) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        reason = std::strerror(errno);
        return false;
    }
    const std::vector<std::string> command = ShellOpenCommand(path);
    CChildProcess opener = CChildProcess::Start(command);
    if (!opener.Started()) {
        reason = opener.ErrorText();
        return false;
    }
    const std::optional<int> code = opener.WaitFor(settle);
    if (!code) {
        opener.Detach();
        return true;
    }
    if (*code != 0) {
        reason = ExitReason(command.front(), *code);
        return false;
    }
    return true;
}
