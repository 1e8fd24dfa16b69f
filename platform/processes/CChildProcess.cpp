#include "platform/processes/CChildProcess.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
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

} // namespace

CChildProcess CChildProcess::Start(const std::vector<std::string>& arguments, EStreams streams) {
    CChildProcess process;
    if (arguments.empty() || arguments.front().empty()) {
        process.m_error = "no program to start";
        return process;
    }
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    int output[2] = {-1, -1};
    if (streams == EStreams::CaptureOutput && ::pipe2(output, O_CLOEXEC) != 0) {
        process.m_error =
            "cannot make a pipe for " + arguments.front() + ": " + std::strerror(errno);
        return process;
    }
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    if (streams == EStreams::Null) {
        for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
            ::posix_spawn_file_actions_addopen(&actions, fd, "/dev/null",
                                               fd == STDIN_FILENO ? O_RDONLY : O_WRONLY, 0);
        }
    } else if (streams == EStreams::CaptureOutput) {
        ::posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        ::posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    }
    pid_t pid = -1;
    const int error = ::posix_spawnp(&pid, argv.front(), &actions, nullptr, argv.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    if (output[1] >= 0) {
        ::close(output[1]);
    }
    if (error != 0) {
        if (output[0] >= 0) {
            ::close(output[0]);
        }
        process.m_error = "cannot start " + arguments.front() + ": " + std::strerror(error);
        return process;
    }
    process.m_pid = pid;
    process.m_outputFd = output[0];
    return process;
}

CChildProcess::CChildProcess(CChildProcess&& other) noexcept
    : m_pid(std::exchange(other.m_pid, -1)), m_outputFd(std::exchange(other.m_outputFd, -1)),
      m_endingSignal(other.m_endingSignal), m_error(std::move(other.m_error)) {}

CChildProcess& CChildProcess::operator=(CChildProcess&& other) noexcept {
    if (this != &other) {
        Detach();
        CloseOutput();
        m_pid = std::exchange(other.m_pid, -1);
        m_outputFd = std::exchange(other.m_outputFd, -1);
        m_endingSignal = other.m_endingSignal;
        m_error = std::move(other.m_error);
    }
    return *this;
}

CChildProcess::~CChildProcess() {
    Detach();
    CloseOutput();
}

void CChildProcess::CloseOutput() {
    if (m_outputFd >= 0) {
        ::close(m_outputFd);
        m_outputFd = -1;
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
