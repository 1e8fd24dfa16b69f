// QuicksheetPC: the stand-in of QuickOffice's desktop software, an automation server that
// publishes "QuicksheetPC.Session" (CQuicksheetSession).
//
//   QuicksheetPC --register      register the class (its prog id, class id and the command
//                                line below) and turn Quickword and Quicksheet on
//   QuicksheetPC --unregister    remove the class
//   QuicksheetPC --automation    serve, as the automation client starts it; the server ends
//                                after --idle-seconds without a call, or at Quit
#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "converters/quicksheet/CQuicksheetSession.h"
#include "platform/automation/CAutomationClassRegistry.h"
#include "platform/automation/CAutomationServer.h"
#include "platform/registry/CRegistryKey.h"
#include "plugins/qo/QuickOfficeFormats.h"

namespace {

constexpr const char* kClassId = "{6F1D2A40-3C5B-4E7A-9B21-51C0DE0FF1CE}";

int Register() {
    std::error_code error;
    const std::string self = std::filesystem::canonical("/proc/self/exe", error).string();
    CAutomationClassRegistry classes;
    if (!classes.Register(QuickOffice::kProgId, kClassId, {self, "--automation"})) {
        std::fprintf(stderr, "QuicksheetPC: %s\n", classes.ErrorText().c_str());
        return 1;
    }
    CRegistryKey settings;
    if (settings.Create(CQuicksheetSession::kSettingsKey) != ERegResult::Success ||
        settings.WriteDword("InstalledQuickword", 1) != ERegResult::Success ||
        settings.WriteDword("InstalledQuicksheet", 1) != ERegResult::Success) {
        std::fprintf(stderr, "QuicksheetPC: %s\n", settings.LastErrorText().c_str());
        return 1;
    }
    std::printf("QuicksheetPC: registered %s as %s\n", self.c_str(), QuickOffice::kProgId);
    return 0;
}

int Unregister() {
    CAutomationClassRegistry classes;
    if (!classes.Unregister(QuickOffice::kProgId)) {
        std::fprintf(stderr, "QuicksheetPC: %s is not registered\n", QuickOffice::kProgId);
        return 1;
    }
    CRegistryKey settings;
    settings.DeleteKey(CQuicksheetSession::kSettingsKey);
    std::printf("QuicksheetPC: unregistered %s\n", QuickOffice::kProgId);
    return 0;
}

int Serve(std::chrono::seconds idleLimit) {
    CAutomationServer* running = nullptr;
    CQuicksheetSession session([&running] { running->Stop(); });
    try {
        CAutomationServer server(kClassId, session.MainObject());
        running = &server;
        while (!server.WaitUntilStopped(std::chrono::milliseconds(200))) {
            if (std::chrono::steady_clock::now() - session.LastCall() > idleLimit) {
                server.Stop();
            }
        }
    } catch (const std::runtime_error& error) {
        std::fprintf(stderr, "QuicksheetPC: %s\n", error.what());
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"QuicksheetPC: QuickOffice's automation server (stand-in)"};
    bool registerClass = false;
    bool unregisterClass = false;
    bool automation = false;
    unsigned idleSeconds = 30;
    auto* modes = app.add_option_group("mode")->require_option(1);
    modes->add_flag("--register", registerClass, "register the automation class");
    modes->add_flag("--unregister", unregisterClass, "remove the automation class");
    modes->add_flag("--automation", automation, "serve the automation object");
    app.add_option("--idle-seconds", idleSeconds, "end after this long without a call")
        ->capture_default_str();
    CLI11_PARSE(app, argc, argv);
    if (registerClass) {
        return Register();
    }
    if (unregisterClass) {
        return Unregister();
    }
    return Serve(std::chrono::seconds(idleSeconds));
}
