#include "plugins/dtg/CDocsToGoLauncher.h"

#include <optional>
#include <thread>
#include <vector>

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
        std::optional<CChildProcess> first = Start(program, {});
        if (!first) {
            return false;
        }
        first->Detach(); // the program stays on after the conversion
        WaitForWindow();
    }
    // With the program's window there, this start hands the file to the running program and
    // ends once that has queued the converted document: waiting for it means a HotSync right
    // after the install finds the document. Without the window it converts on its own and stays.
    const bool handsOver = IsRunning();
    std::optional<CChildProcess> start = Start(program, {pcPath});
    if (!start) {
        return false;
    }
    if (!handsOver || !start->WaitFor(m_settings.HandOverWait())) {
        start->Detach();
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

std::optional<CChildProcess>
CDocsToGoLauncher::Start(const std::string& program,
                         const std::vector<std::string>& arguments) const {
    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    CChildProcess process = CChildProcess::Start(words, CChildProcess::EStreams::Null);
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
