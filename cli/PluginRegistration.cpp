#include "cli/PluginRegistration.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string_view>

#include "cli/CommandFailure.h"
#include "desktop/conversion/PluginChecks.h"
#include "desktop/conversion/PluginHostRuns.h"
#include "desktop/conversion/PluginHostVerdict.h"
#include "platform/registry/CRegistryFile.h"

namespace {

// Runs the entry point in the plug-in host, so that a damaged module that crashes or hangs
// while it loads or registers ends the host, not the command; throws CCommandFailure.
void RegisterInHost(const std::string& module, const std::string& entryPoint) {
    const SPluginHostRun run =
        RunPluginHost(entryPoint == "DllRegisterServer" ? "register" : "unregister", {module})
            .front();
    if (!run.startError.empty()) {
        throw CCommandFailure("cannot run the plug-in host: " + run.startError);
    }
    if (const std::string failure = HostRunFailure(run); !failure.empty()) {
        throw CCommandFailure("the module is damaged: " + failure);
    }
    const std::vector<std::string_view> lines(run.result.begin(), run.result.end());
    if (const std::optional<SPluginVerdict> refused = ParseVerdict(lines)) {
        throw CCommandFailure(refused->kind == EPluginVerdict::NoEntryPoint
                                  ? "not a converter plug-in (no " + refused->detail + ")"
                                  : refused->detail);
    }
    const std::string resultLine = run.result.size() == 1 ? run.result.front() : "";
    if (!resultLine.starts_with("result ")) {
        throw CCommandFailure("the module is damaged: its report cannot be read");
    }
    if (const std::string result = resultLine.substr(7); result != "0") {
        throw CCommandFailure(entryPoint + " failed (" + result + ")");
    }
}

// Asks the registered module what it is, as the desktop program will, and keeps the answers,
// so that its next start asks nothing; throws CCommandFailure when it cannot be used.
void CheckRegisteredModule(const std::string& module, const std::string& entryPoint) {
    CRegistryTree settings;
    try {
        settings = CRegistryFile(RegistryFilePath()).Load();
    } catch (const std::exception& error) {
        throw CCommandFailure(entryPoint +
                              " succeeded, but the registry cannot be read: " + error.what());
    }
    const SModuleCheck check =
        CheckPluginModules({module}, settings, {module}, EKeptChecks::AllModules).front();
    if (check.verdict.kind != EPluginVerdict::Usable) {
        throw CCommandFailure(entryPoint + " succeeded, but " + VerdictReason(check.verdict));
    }
}

} // namespace

void RunPluginRegistration(const std::string& module, const std::string& entryPoint) {
    std::error_code error;
    const std::filesystem::path path = std::filesystem::canonical(module, error);
    if (error) {
        throw CCommandFailure(module + ": " + error.message());
    }
    if (!std::filesystem::is_regular_file(path, error)) {
        throw CCommandFailure(module + ": not a regular file");
    }
    const bool registering = entryPoint == "DllRegisterServer";
    try {
        RegisterInHost(path.string(), entryPoint);
        if (registering) {
            CheckRegisteredModule(path.string(), entryPoint);
        }
    } catch (const CCommandFailure& failure) {
        throw CCommandFailure(module + ": " + failure.what());
    }
    std::printf("%s %s: %s succeeded\n", registering ? "registered" : "unregistered", path.c_str(),
                entryPoint.c_str());
}
