#pragma once

#include <chrono>
#include <functional>
#include <sys/types.h>

// Runs a function in a forked child process for the cross-process tests. The child tells the
// parent when it is ready (SignalReady) and ends with the function's result as exit status,
// without running the test program's exit handlers. A child still running when the object
// goes is killed.
class CForkedChild {
public:
    explicit CForkedChild(std::function<int(CForkedChild& child)> body);
    ~CForkedChild();
    CForkedChild(const CForkedChild&) = delete;
    CForkedChild& operator=(const CForkedChild&) = delete;

    // In the child.
    void SignalReady();
    // In the parent: false when the child ended or stayed silent for the whole timeout.
    bool WaitReady(std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // The exit status, or -1 when the child was killed by a signal.
    int Wait();
    void Kill();
    pid_t Pid() const { return m_pid; }

private:
    pid_t m_pid = -1;
    int m_readyRead = -1;
    int m_readyWrite = -1;
    bool m_bReaped = false;
};
