#include "tests/platform/ForkedChild.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

CForkedChild::CForkedChild(std::function<int(CForkedChild& child)> body) {
    int ready[2];
    if (::pipe2(ready, O_CLOEXEC) != 0) {
        throw std::runtime_error("cannot make a pipe");
    }
    m_readyRead = ready[0];
    m_readyWrite = ready[1];
    m_pid = ::fork();
    if (m_pid < 0) {
        throw std::runtime_error("cannot fork");
    }
    if (m_pid == 0) {
        ::close(m_readyRead);
        int status = 1;
        try {
            status = body(*this);
        } catch (...) {
            status = 2;
        }
        ::_exit(status);
    }
    ::close(m_readyWrite);
    m_readyWrite = -1;
}

CForkedChild::~CForkedChild() {
    if (!m_bReaped) {
        Kill();
    }
    ::close(m_readyRead);
}

void CForkedChild::SignalReady() {
    const char ready = 'r';
    [[maybe_unused]] const ssize_t ignored = ::write(m_readyWrite, &ready, 1);
}

bool CForkedChild::WaitReady(std::chrono::milliseconds timeout) {
    pollfd wait{m_readyRead, POLLIN, 0};
    char ready = 0;
    return ::poll(&wait, 1, static_cast<int>(timeout.count())) == 1 &&
           ::read(m_readyRead, &ready, 1) == 1;
}

int CForkedChild::Wait() {
    int status = 0;
    pid_t result = 0;
    while ((result = ::waitpid(m_pid, &status, 0)) < 0 && errno == EINTR) {
    }
    m_bReaped = true;
    if (result < 0) {
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void CForkedChild::Kill() {
    if (!m_bReaped) {
        ::kill(m_pid, SIGKILL);
        Wait();
    }
}
