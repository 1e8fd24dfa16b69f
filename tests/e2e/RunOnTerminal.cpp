#include "tests/e2e/RunOnTerminal.h"

#include <csignal>
#include <cstdlib>
#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

CTerminalProgram::CTerminalProgram(const std::string& program,
                                   const std::vector<std::string>& args) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    m_pid = ::forkpty(&m_terminal, nullptr, nullptr, nullptr);
    if (m_pid < 0) {
        throw std::runtime_error("cannot open a terminal for " + program);
    }
    if (m_pid == 0) {
        for (const char* name :
             {"ORVANE_NONINTERACTIVE", "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
            ::unsetenv(name);
        }
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
}

CTerminalProgram::~CTerminalProgram() {
    if (!m_bEnded) {
        ::kill(m_pid, SIGKILL);
        Finish();
    }
}

bool CTerminalProgram::WaitFor(const std::string& text) {
    char buffer[4096];
    while (m_out.find(text) == std::string::npos) {
        pollfd ready{m_terminal, POLLIN, 0};
        if (::poll(&ready, 1, 10000) <= 0) {
            return false;
        }
        const ssize_t got = ::read(m_terminal, buffer, sizeof buffer);
        if (got <= 0) {
            return false;
        }
        m_out.append(buffer, static_cast<std::size_t>(got));
    }
    return true;
}

void CTerminalProgram::Type(const std::string& input) {
    if (::write(m_terminal, input.data(), input.size()) != static_cast<ssize_t>(input.size())) {
        throw std::runtime_error("cannot type into the terminal");
    }
}

CommandResult CTerminalProgram::Finish() {
    CommandResult result;
    char buffer[4096];
    for (ssize_t got; (got = ::read(m_terminal, buffer, sizeof buffer)) > 0;) {
        m_out.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(m_terminal);
    int status = 0;
    while (::waitpid(m_pid, &status, 0) < 0) {
    }
    m_bEnded = true;
    result.out = m_out;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

CommandResult RunOnTerminal(const std::string& program, const std::vector<std::string>& args,
                            const std::string& input) {
    CTerminalProgram running(program, args);
    running.Type(input);
    return running.Finish();
}
