#include "tests/support/ConverterPrograms.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <thread>
#include <unistd.h>

#include "platform/automation/CAutomationClassRegistry.h"
#include "platform/automation/CAutomationClient.h"
#include "platform/windows/CWindowList.h"

namespace {

// Whether the process's environment (NUL-separated NAME=VALUE words) holds the line. A process
// that has ended, or belongs to another user, cannot be read and holds nothing.
bool EnvironmentHolds(pid_t pid, const std::string& line) {
    std::ifstream environment("/proc/" + std::to_string(pid) + "/environ", std::ios::binary);
    const std::string words((std::istreambuf_iterator<char>(environment)),
                            std::istreambuf_iterator<char>());
    for (std::size_t start = 0; start < words.size();) {
        const std::size_t end = std::min(words.find('\0', start), words.size());
        if (words.compare(start, end - start, line) == 0) {
            return true;
        }
        start = end + 1;
    }
    return false;
}

} // namespace

std::vector<pid_t> ProcessesOfHome(const std::string& home) {
    std::vector<pid_t> found;
    std::error_code error;
    for (std::filesystem::directory_iterator it("/proc", error);
         !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        const auto pid = static_cast<pid_t>(std::stol(name));
        if (pid != ::getpid() && EnvironmentHolds(pid, "HOME=" + home)) {
            found.push_back(pid);
        }
    }
    return found;
}

std::size_t StopConverterPrograms(const std::string& home) {
    const CWindowList windows;
    for (const CWindowHandle& window : windows.EnumWindows()) {
        windows.SendCloseMessage(window);
    }
    if (const std::optional<std::string> quickOffice =
            CAutomationClassRegistry().ClassIdOf("QuicksheetPC.Session")) {
        CAutomationResult<CAutomationObject> server =
            CAutomationClient().GetActiveObject(*quickOffice);
        if (server.Ok()) {
            server.Value().Call("Quit");
        }
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::vector<pid_t> running = ProcessesOfHome(home);
    while (!running.empty() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        running = ProcessesOfHome(home);
    }
    for (const pid_t pid : running) {
        ::kill(pid, SIGKILL);
    }
    return running.size();
}
