#include "harness/CHarnessProcess.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

std::vector<std::string> Environment(const std::vector<std::string>& added) {
    std::vector<std::string> all;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string text = *variable;
        const std::string name = text.substr(0, text.find('='));
        bool replaced = false;
        for (const std::string& add : added) {
            replaced = replaced || add.substr(0, add.find('=')) == name;
        }
        if (!replaced) {
            all.push_back(text);
        }
    }
    all.insert(all.end(), added.begin(), added.end());
    return all;
}

std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

} // namespace

CBackgroundProcess::CBackgroundProcess(const SProcessSpec& spec) {
    char name[] = "/tmp/orvane-harness-out-XXXXXX";
    m_outFd = ::mkstemp(name);
    if (m_outFd < 0) {
        throw std::runtime_error("cannot make an output file");
    }
    ::unlink(name);
    std::vector<std::string> args = spec.args;
    std::vector<std::string> environment = Environment(spec.environment);
    std::vector<char*> argv = Pointers(args);
    std::vector<char*> envp = Pointers(environment);
    m_pid = ::fork();
    if (m_pid < 0) {
        throw std::runtime_error("cannot fork");
    }
    if (m_pid == 0) {
        const int in = ::open("/dev/null", O_RDONLY);
        ::dup2(in, STDIN_FILENO);
        ::dup2(m_outFd, STDOUT_FILENO);
        ::dup2(m_outFd, STDERR_FILENO);
        if (spec.fileSizeLimit) {
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{*spec.fileSizeLimit, *spec.fileSizeLimit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
}

CBackgroundProcess::~CBackgroundProcess() {
    ::close(m_outFd);
}

bool CBackgroundProcess::Poll() {
    int status = 0;
    if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
        m_status = status;
        return true;
    }
    return false;
}

SProcessOutcome CBackgroundProcess::Finish(bool kill) {
    SProcessOutcome outcome;
    if (!m_status) {
        if (kill) {
            ::kill(m_pid, SIGKILL);
        }
        int status = 0;
        ::waitpid(m_pid, &status, 0);
        m_status = status;
        outcome.killed = kill;
    }
    if (WIFEXITED(*m_status)) {
        outcome.exitCode = WEXITSTATUS(*m_status);
    }
    ::lseek(m_outFd, 0, SEEK_SET);
    char buffer[4096];
    ssize_t got = 0;
    while ((got = ::read(m_outFd, buffer, sizeof buffer)) > 0) {
        outcome.output.append(buffer, static_cast<std::size_t>(got));
    }
    return outcome;
}

SProcessOutcome RunProcess(const SProcessSpec& spec) {
    CBackgroundProcess process(spec);
    return process.Finish(false);
}

namespace {

// Polls the process every `step` until it ends or the deadline passes; true when it ended.
bool EndsBy(CBackgroundProcess& process, std::chrono::steady_clock::time_point deadline,
            std::chrono::microseconds step) {
    while (std::chrono::steady_clock::now() < deadline) {
        if (process.Poll()) {
            return true;
        }
        std::this_thread::sleep_for(std::min<std::chrono::microseconds>(
            step, std::chrono::duration_cast<std::chrono::microseconds>(
                      deadline - std::chrono::steady_clock::now())));
    }
    return process.Poll();
}

} // namespace

SProcessOutcome CBackgroundProcess::FinishWithin(std::chrono::milliseconds limit) {
    return Finish(
        !EndsBy(*this, std::chrono::steady_clock::now() + limit, std::chrono::milliseconds(5)));
}

SProcessOutcome RunAndKill(const SProcessSpec& spec, std::chrono::microseconds delay) {
    CBackgroundProcess process(spec);
    return process.Finish(
        !EndsBy(process, std::chrono::steady_clock::now() + delay, std::chrono::microseconds(200)));
}
