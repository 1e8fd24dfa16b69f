#include "plugins/dtg/CDocsToGoLauncher.h"

#include <optional>
#include <thread>
#include <vector>

#include "platform/windows/CWindowList.h"
#include "plugins/common/PluginMessage.h"
#include "plugins/dtg/CDocsToGoSettings.h"
#include "plugins/dtg/DocsToGoFormats.h"

namespace {

// What the user is told of a conversion the program reported as failed: its own words, else its
// exit status.
std::string ConversionFailure(const std::string& pcPath, int status, std::string said) {
    while (!said.empty() && (said.back() == '\n' || said.back() == '\r' || said.back() == ' ')) {
        said.pop_back();
    }
    if (said.empty()) {
        said = "it ended with exit status " + std::to_string(status);
    }
    return "Documents To Go could not convert " + pcPath + ": " + said;
}

// "10 seconds", or "250 ms" for a wait that is no whole number of seconds.
std::string DurationText(std::chrono::milliseconds wait) {
    return wait.count() % 1000 == 0 ? std::to_string(wait.count() / 1000) + " seconds"
                                    : std::to_string(wait.count()) + " ms";
}

} // namespace

bool CDocsToGoLauncher::Convert(const std::string& pcPath, const std::string& userName) const {
    const std::string program = m_settings.ConverterPath();
    if (program.empty()) {
        return false;
    }
    std::vector<std::string> environment;
    if (!userName.empty()) {
        environment.push_back(std::string(DocsToGo::kUserVariable) + "=" + userName);
    }
    if (!IsRunning()) {
        std::optional<CChildProcess> first =
            Start(program, {}, environment, CChildProcess::EStreams::Null);
        if (!first) {
            return false;
        }
        first->Detach(); // the program stays on after the conversion
        WaitForWindow();
    }
    // This start hands the file to the running program and ends once that has converted and
    // queued it, its exit status and its standard error telling how that went. Waiting for it
    // means that a HotSync right after the install finds the document, and that a conversion
    // that failed is not taken for an install.
    std::optional<CChildProcess> start =
        Start(program, {pcPath}, environment, CChildProcess::EStreams::NullKeepingErrors);
    if (!start) {
        return false;
    }
    const std::optional<int> status = start->WaitFor(m_settings.HandOverWait());
    if (!status) {
        start->Detach();
        ShowPluginMessage("Documents To Go did not say within " +
                          DurationText(m_settings.HandOverWait()) + " whether it converted " +
                          pcPath + "; it is not recorded as installed.");
        return false;
    }
    if (*status != 0) {
        ShowPluginMessage(ConversionFailure(pcPath, *status, start->ErrorOutput()));
        return false;
    }
    // Slide files take the program longer; it does not say when it is done.
    if (pcPath.find(".ppt") != std::string::npos) {
        std::this_thread::sleep_for(m_settings.SlideWait());
    }
    return true;
}

bool CDocsToGoLauncher::IsRunning() const {
    return CWindowList().FindWindowByClass(DocsToGo::kWindowClass).has_value();
}

std::optional<CChildProcess> CDocsToGoLauncher::Start(const std::string& program,
                                                      const std::vector<std::string>& arguments,
                                                      const std::vector<std::string>& environment,
                                                      CChildProcess::EStreams streams) const {
    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    CChildProcess process = CChildProcess::Start(words, streams, environment);
    if (!process.Started()) {
        ShowPluginMessage("Documents To Go could not be started: " + process.ErrorText());
        return std::nullopt;
    }
    return process;
}

void CDocsToGoLauncher::WaitForWindow() const {
    for (unsigned wait = 0; wait < m_settings.WindowWaitCount(); ++wait) {
        std::this_thread::sleep_for(m_settings.WindowWait());
        if (IsRunning()) {
            return;
        }
    }
}
