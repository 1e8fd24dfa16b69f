#include "platform/processes/CChildProcess.h"

#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace {

int ExitCodeOf(int status) {
    if (WIFEXITED(status)) {
        return WEXITSTATUS(status);
    }
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
}

int WaitForExit(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            return -1;
        }
    }
    return ExitCodeOf(status);
}

} // namespace

CChildProcess CChildProcess::Start(const std::vector<std::string>& arguments) {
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
    pid_t pid = -1;
    const int error = ::posix_spawnp(&pid, argv.front(), nullptr, nullptr, argv.data(), environ);
    if (error != 0) {
        process.m_error = "cannot start " + arguments.front() + ": " + std::strerror(error);
        return process;
    }
    process.m_pid = pid;
    return process;
}

CChildProcess::CChildProcess(CChildProcess&& other) noexcept
    : m_pid(other.m_pid), m_error(std::move(other.m_error)) {
    other.m_pid = -1;
}

CChildProcess& CChildProcess::operator=(CChildProcess&& other) noexcept {
    if (this != &other) {
        Detach();
        m_pid = other.m_pid;
        m_error = std::move(other.m_error);
        other.m_pid = -1;
    }
    return *this;
}

CChildProcess::~CChildProcess() {
    Detach();
}

int CChildProcess::Wait() {
    if (m_pid <= 0) {
        return -1;
    }
    const int code = WaitForExit(m_pid);
    m_pid = -1;
    return code;
}

std::optional<int> CChildProcess::WaitFor(std::chrono::milliseconds limit) {
    if (m_pid <= 0) {
        return -1;
    }
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        int status = 0;
        const pid_t ended = ::waitpid(m_pid, &status, WNOHANG);
        if (ended > 0 || (ended < 0 && errno != EINTR)) {
            m_pid = -1;
            return ended > 0 ? ExitCodeOf(status) : -1;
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
