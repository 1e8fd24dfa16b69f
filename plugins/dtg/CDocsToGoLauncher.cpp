#include "plugins/dtg/CDocsToGoLauncher.h"

#include <thread>
#include <vector>

#include "platform/processes/CChildProcess.h"
#include "platform/windows/CWindowList.h"
#include "plugins/common/PluginMessage.h"
#include "plugins/dtg/CDocsToGoSettings.h"
#include "plugins/dtg/DocsToGoFormats.h"

bool CDocsToGoLauncher::Convert(const std::string& pcPath) const {
    const std::string program = m_settings.ConverterPath();
    if (program.empty()) {
        return false;
    }
    if (!IsRunning()) {
        if (!Start(program, {})) {
            return false;
        }
        WaitForWindow();
    }
    if (!Start(program, {pcPath})) {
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

bool CDocsToGoLauncher::Start(const std::string& program,
                              const std::vector<std::string>& arguments) const {
    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    CChildProcess process = CChildProcess::Start(words, CChildProcess::EStreams::Null);
    if (!process.Started()) {
        ShowPluginMessage("Documents To Go could not be started: " + process.ErrorText());
        return false;
    }
    process.Detach();
    return true;
}

void CDocsToGoLauncher::WaitForWindow() const {
    for (unsigned wait = 0; wait < m_settings.WindowWaitCount(); ++wait) {
        std::this_thread::sleep_for(m_settings.WindowWait());
        if (IsRunning()) {
            return;
        }
    }
}
