// DocsToGo.exe: the stand-in of the Documents To Go desktop program. It converts the PC file on
// its command line into a Palm database and queues it for the HotSync user's handheld. One
// instance runs at a time: a second start hands its file to the running one and ends once that
// has converted it, with exit status 0, or 1 and the reason on standard error.
//
//   DocsToGo.exe [--user NAME] [FILE]   convert FILE (also: just start the program) for the
//                                       user NAME, else the one in ORVANE_HOTSYNC_USER (as the
//                                       plug-in starts it), else the current one
//   DocsToGo.exe --register             record this program where the plug-in looks for it
//   DocsToGo.exe --unregister           remove that record
#include <CLI/CLI.hpp>
#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "converters/common/ConverterUser.h"
#include "converters/docstogo/CDocsToGoWindow.h"
#include "platform/processes/CommandLineWords.h"
#include "platform/registry/CRegistryKey.h"
#include "platform/windows/CWindowList.h"
#include "plugins/dtg/DocsToGoFormats.h"

namespace fs = std::filesystem;

namespace {

const std::string kPluginKey =
    std::string("Software\\Orvane\\Converters\\") + DocsToGo::kRegistryName;

// What a Documents To Go set-up records for the plug-in: the value its locate dialog stores.
int Register(bool add) {
    CRegistryKey key;
    std::error_code error;
    const fs::path self = fs::canonical("/proc/self/exe", error);
    const ERegResult result =
        add ? (key.Create(kPluginKey) == ERegResult::Success
                   ? key.WriteString(DocsToGo::kPathValue, self.string())
                   : ERegResult::FileError)
            : (key.Open(kPluginKey) == ERegResult::Success ? key.DeleteValue(DocsToGo::kPathValue)
                                                           : ERegResult::NotFound);
    if (result != ERegResult::Success && !(result == ERegResult::NotFound && !add)) {
        std::fprintf(stderr, "DocsToGo.exe: cannot change the registry: %s\n",
                     key.LastErrorText().c_str());
        return 1;
    }
    std::printf("DocsToGo.exe: %s %s\n", add ? "registered" : "unregistered", self.c_str());
    return 0;
}

// A second start: the running instance takes the file.
int HandOver(const CWindowList& windows, const CWindowHandle& running, const std::string& file,
             const std::string& user) {
    if (file.empty()) {
        return 0;
    }
    std::string problem;
    if (windows.SendData(running, JoinCommandLine({user, file}), &problem) !=
        WindowCloseResult::Closed) {
        problem = "the running Documents To Go did not take " + file;
    }
    if (!problem.empty()) {
        std::fprintf(stderr, "DocsToGo.exe: %s\n", problem.c_str());
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"DocsToGo.exe: converts PC documents for the handheld (Documents To Go stand-in)"};
    std::string file;
    std::string user;
    bool registerProgram = false;
    bool unregisterProgram = false;
    app.add_option("FILE", file, "the PC file to convert");
    app.add_option("--user", user, "the HotSync user (default: the current one)");
    app.add_flag("--register", registerProgram, "record this program for the plug-in");
    app.add_flag("--unregister", unregisterProgram, "remove that record");
    CLI11_PARSE(app, argc, argv);
    if (registerProgram || unregisterProgram) {
        return Register(registerProgram);
    }
    if (!file.empty()) {
        file = fs::absolute(file).string();
    }
    if (const char* given = std::getenv(DocsToGo::kUserVariable);
        user.empty() && given != nullptr) {
        user = given;
    }
    if (user.empty()) {
        user = CurrentHotSyncUserName();
    }
    const CWindowList windows;
    if (const std::optional<CWindowHandle> running =
            windows.FindWindowByClass(DocsToGo::kWindowClass)) {
        return HandOver(windows, *running, file, user);
    }
    // Started by a plug-in in a session without a display, it still runs, unseen.
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr &&
        std::getenv("QT_QPA_PLATFORM") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    QApplication application(argc, argv);
    CDocsToGoWindow window(user);
    window.show();
    if (!file.empty()) {
        window.ConvertFile(file, user);
    }
    return QApplication::exec();
}
