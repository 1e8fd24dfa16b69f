// ovpluginhost: loads one converter plug-in module in a process of its own and asks it what it
// is (query), or runs its self-registration entry point (register, unregister) with the
// module's folder as the current directory. The converter registry and `orvane plugin` start
// it, so that a module that crashes, hangs or ends its process does so here:
//
//   ovpluginhost query|register|unregister PARENT_PID MODULE
//
// Its report, on standard output, one line each:
//   stage load | stage ENTRY_POINT   before each step, so that a crash or a hang is put down to it
//   verdict ...                      query: the verdict and the answers (PluginVerdict.h)
//   verdict load|entry ...           register, unregister: the module cannot be used
//   result N                         register, unregister: the entry point's result
//   end
// The module's own writes to standard output go to /dev/null. The host ends with the process
// that started it (PARENT_PID), so that a module hanging here goes when its caller goes.
#include <fcntl.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "desktop/pluginhost/PluginQueries.h"
#include "platform/processes/CDynamicLibrary.h"
#include "plugin-interface/OVConverterPlugin.h"

namespace {

// Writes the report to the descriptor it was given, which the module cannot reach through
// standard output and which programs the module starts do not inherit.
class CReport {
public:
    CReport() : m_fd(::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3)) {
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (null >= 0) {
            ::dup2(null, STDOUT_FILENO);
            ::close(null);
        }
    }
    bool IsOpen() const { return m_fd >= 0; }
    void Line(const std::string& text) const { Write(text + "\n"); }
    void Stage(const std::string& step) const { Line("stage " + step); }
    void Verdict(const SPluginVerdict& verdict) const { Write(FormatVerdict(verdict)); }
    // The report ends here; the module's exit handlers are not run, as in a finished call of
    // the desktop program nothing of the module ends either.
    [[noreturn]] void End() const {
        Line("end");
        ::_exit(0);
    }

private:
    void Write(const std::string& lines) const {
        for (std::size_t written = 0; written < lines.size();) {
            const ssize_t done = ::write(m_fd, lines.data() + written, lines.size() - written);
            if (done <= 0) {
                return;
            }
            written += static_cast<std::size_t>(done);
        }
    }

    int m_fd;
};

// The loader's message without the module's path in front, which the caller names itself.
std::string LoaderMessage(const CDynamicLibrary& library, const std::string& module) {
    std::string message = library.ErrorText();
    if (message.starts_with(module + ": ")) {
        message.erase(0, module.size() + 2);
    }
    return message;
}

[[noreturn]] void Register(const CReport& report, CDynamicLibrary& library,
                           const std::string& module, const std::string& entryPoint) {
    const auto entry = library.Entry<OV_RegisterFn>(entryPoint);
    if (entry == nullptr) {
        report.Verdict({EPluginVerdict::NoEntryPoint, entryPoint, {}});
        report.End();
    }
    std::error_code error;
    std::filesystem::current_path(std::filesystem::path(module).parent_path(), error);
    report.Stage(entryPoint);
    report.Line("result " + std::to_string(entry()));
    report.End();
}

} // namespace

int main(int argc, char** argv) {
    const std::string action = argc == 4 ? argv[1] : "";
    if (action != "query" && action != "register" && action != "unregister") {
        std::fprintf(stderr, "usage: ovpluginhost query|register|unregister PARENT_PID MODULE\n");
        return 2;
    }
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (std::to_string(::getppid()) != argv[2]) {
        return 2; // the caller is gone already
    }
    const CReport report;
    if (!report.IsOpen()) {
        return 2;
    }
    const std::string module = argv[3];
    report.Stage("load");
    CDynamicLibrary library;
    if (!library.Load(module)) {
        report.Verdict({EPluginVerdict::NotLoadable, LoaderMessage(library, module), {}});
        report.End();
    }
    if (action != "query") {
        Register(report, library, module,
                 action == "register" ? "DllRegisterServer" : "DllUnregisterServer");
    }
    report.Verdict(QueryPlugin(library, [&](const char* entryPoint) { report.Stage(entryPoint); }));
    report.End();
}
