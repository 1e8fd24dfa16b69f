#include "platform/processes/CChildProcess.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <string_view>
#include <sys/mman.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>

extern char** environ;

namespace {

int ExitCodeOf(int status) {
    if (WIFEXITED(status)) {
        return WEXITSTATUS(status);
    }
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
}

// The wait status of the ended process, or none when it cannot be waited for.
std::optional<int> WaitForStatus(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            return std::nullopt;
        }
    }
    return status;
}

int WaitForExit(pid_t pid) {
    const std::optional<int> status = WaitForStatus(pid);
    return status ? ExitCodeOf(*status) : -1;
}

// The caller's environment with the settings laid over it.
std::vector<std::string> EnvironmentWith(const std::vector<std::string>& settings) {
    std::vector<std::string> variables;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view variable(*entry);
        const std::string_view name = variable.substr(0, variable.find('=') + 1);
        const bool replaced =
            std::any_of(settings.begin(), settings.end(),
                        [&](const std::string& s) { return s.starts_with(name); });
        if (!replaced) {
            variables.emplace_back(variable);
        }
    }
    variables.insert(variables.end(), settings.begin(), settings.end());
    return variables;
}

std::vector<char*> PointersTo(const std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (const std::string& text : texts) {
        pointers.push_back(const_cast<char*>(text.c_str()));
    }
    pointers.push_back(nullptr);
    return pointers;
}

} // namespace

CChildProcess CChildProcess::Start(const std::vector<std::string>& arguments, EStreams streams,
                                   const std::vector<std::string>& environment) {
    CChildProcess process;
    if (arguments.empty() || arguments.front().empty()) {
        process.m_error = "no program to start";
        return process;
    }
    std::vector<char*> argv = PointersTo(arguments);
    const std::vector<std::string> variables = EnvironmentWith(environment);
    std::vector<char*> envp = PointersTo(variables);
    if (streams == EStreams::NullKeepingErrors) {
        process.m_errorFd = ::memfd_create("child-errors", MFD_CLOEXEC);
        if (process.m_errorFd < 0) {
            process.m_error = std::string("cannot keep the errors of ") + arguments.front() + ": " +
                              std::strerror(errno);
            return process;
        }
    }
    int output[2] = {-1, -1};
    if (streams == EStreams::CaptureOutput && ::pipe2(output, O_CLOEXEC) != 0) {
        process.m_error =
            "cannot make a pipe for " + arguments.front() + ": " + std::strerror(errno);
        return process;
    }
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    if (streams == EStreams::CaptureOutput) {
        ::posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        ::posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
        ::posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    } else if (streams != EStreams::Inherit) {
        for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
            if (fd == STDERR_FILENO && process.m_errorFd >= 0) {
                ::posix_spawn_file_actions_adddup2(&actions, process.m_errorFd, fd);
            } else {
                ::posix_spawn_file_actions_addopen(&actions, fd, "/dev/null",
                                                   fd == STDIN_FILENO ? O_RDONLY : O_WRONLY, 0);
            }
        }
        // Nor any other descriptor the caller left inheritable (a test runner's pipe).
        ::posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    }
    pid_t pid = -1;
    const int error =
        ::posix_spawnp(&pid, argv.front(), &actions, nullptr, argv.data(), envp.data());
    ::posix_spawn_file_actions_destroy(&actions);
    if (output[1] >= 0) {
        ::close(output[1]);
    }
    process.m_outputFd = output[0];
    if (error != 0) {
        process.m_error = "cannot start " + arguments.front() + ": " + std::strerror(error);
        return process;
    }
    process.m_pid = pid;
    return process;
}

std::string CChildProcess::ErrorOutput(std::size_t limit) const {
    std::string text(limit, '\0');
    const ssize_t got = m_errorFd >= 0 ? ::pread(m_errorFd, text.data(), limit, 0) : 0;
    text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return text;
}

CChildProcess::CChildProcess(CChildProcess&& other) noexcept
    : m_pid(std::exchange(other.m_pid, -1)), m_errorFd(std::exchange(other.m_errorFd, -1)),
      m_outputFd(std::exchange(other.m_outputFd, -1)), m_endingSignal(other.m_endingSignal),
      m_error(std::move(other.m_error)) {}

CChildProcess& CChildProcess::operator=(CChildProcess&& other) noexcept {
    if (this != &other) {
        Detach();
        CloseFiles();
        m_pid = std::exchange(other.m_pid, -1);
        m_errorFd = std::exchange(other.m_errorFd, -1);
        m_outputFd = std::exchange(other.m_outputFd, -1);
        m_endingSignal = other.m_endingSignal;
        m_error = std::move(other.m_error);
    }
    return *this;
}

CChildProcess::~CChildProcess() {
    Detach();
    CloseFiles();
}

void CChildProcess::CloseFiles() {
    for (int* fd : {&m_errorFd, &m_outputFd}) {
        if (*fd >= 0) {
            ::close(*fd);
            *fd = -1;
        }
    }
}

int CChildProcess::Reaped(int status) {
    m_pid = -1;
    if (WIFSIGNALED(status)) {
        m_endingSignal = WTERMSIG(status);
    }
    return ExitCodeOf(status);
}

int CChildProcess::Wait() {
    if (m_pid <= 0) {
        return -1;
    }
    const std::optional<int> status = WaitForStatus(m_pid);
    if (!status) {
        m_pid = -1;
        return -1;
    }
    return Reaped(*status);
}

int CChildProcess::Kill() {
    if (m_pid <= 0) {
        return -1;
    }
    ::kill(m_pid, SIGKILL);
    return Wait();
}

std::optional<int> CChildProcess::WaitFor(std::chrono::milliseconds limit) {
    if (m_pid <= 0) {
        return -1;
    }
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        int status = 0;
        const pid_t ended = ::waitpid(m_pid, &status, WNOHANG);
        if (ended > 0) {
            return Reaped(status);
        }
        if (ended < 0 && errno != EINTR) {
            m_pid = -1;
            return -1;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

void CChildProcess::Detach() {
    if (m_pid <= 0) {
        return;
    }
    std::thread([pid = m_pid] { WaitForExit(pid); }).detach();
    m_pid = -1;
}
