#include "cli/PluginRegistration.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

#include "cli/CommandFailure.h"
#include "platform/processes/CDynamicLibrary.h"
#include "plugin-interface/OVConverterPlugin.h"

namespace {

// Puts the current directory back however the call ends.
class CCurrentFolderScope {
public:
    explicit CCurrentFolderScope(const std::filesystem::path& folder)
        : m_before(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~CCurrentFolderScope() {
        std::error_code ignored;
        std::filesystem::current_path(m_before, ignored);
    }
    CCurrentFolderScope(const CCurrentFolderScope&) = delete;
    CCurrentFolderScope& operator=(const CCurrentFolderScope&) = delete;

private:
    std::filesystem::path m_before;
};

// Loads the module and calls the entry point in this process; throws CCommandFailure.
void RegisterHere(const std::filesystem::path& path, const std::string& entryPoint) {
    CDynamicLibrary library;
    if (!library.Load(path.string())) {
        throw CCommandFailure(library.ErrorText());
    }
    const auto entry = library.Entry<OV_RegisterFn>(entryPoint);
    if (entry == nullptr) {
        throw CCommandFailure("not a converter plug-in (no " + entryPoint + ")");
    }
    std::int32_t result = 0;
    {
        const CCurrentFolderScope folder(path.parent_path());
        result = entry();
    }
    if (result != 0) {
        throw CCommandFailure(entryPoint + " failed (" + std::to_string(result) + ")");
    }
}

// Runs RegisterHere in a child process, so that a damaged module that crashes while it loads
// or registers ends the child, not the command. The child writes why it failed into a pipe.
void RegisterInChild(const std::filesystem::path& path, const std::string& entryPoint) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) {
        throw CCommandFailure(std::string("cannot make a pipe: ") + std::strerror(errno));
    }
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) {
        throw CCommandFailure(std::string("cannot start a process: ") + std::strerror(errno));
    }
    if (child == 0) {
        ::close(pipeEnds[0]);
        std::string failure;
        try {
            RegisterHere(path, entryPoint);
        } catch (const std::exception& error) {
            failure = error.what();
        }
        if (!failure.empty() && ::write(pipeEnds[1], failure.data(), failure.size()) < 0) {
            ::_exit(2);
        }
        ::_exit(failure.empty() ? 0 : 1);
    }
    ::close(pipeEnds[1]);
    std::string failure;
    char buffer[512];
    for (ssize_t got; (got = ::read(pipeEnds[0], buffer, sizeof buffer)) != 0;) {
        if (got < 0 && errno != EINTR) {
            break;
        }
        failure.append(buffer, static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
    }
    ::close(pipeEnds[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFSIGNALED(status)) {
        throw CCommandFailure("the module is damaged: it crashed while loading or registering (" +
                              std::string(::strsignal(WTERMSIG(status))) + ")");
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw CCommandFailure(failure.empty() ? entryPoint + " did not finish" : failure);
    }
}

} // namespace

void RunPluginRegistration(const std::string& module, const std::string& entryPoint) {
    std::error_code error;
    const std::filesystem::path path = std::filesystem::canonical(module, error);
    if (error) {
        throw CCommandFailure(module + ": " + error.message());
    }
    try {
        RegisterInChild(path, entryPoint);
    } catch (const CCommandFailure& failure) {
        throw CCommandFailure(module + ": " + failure.what());
    }
    std::printf("%s %s: %s succeeded\n",
                entryPoint == "DllRegisterServer" ? "registered" : "unregistered", path.c_str(),
                entryPoint.c_str());
}
