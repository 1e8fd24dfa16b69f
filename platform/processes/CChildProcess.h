#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

// A program started from an argument vector with posix_spawn, never through a shell: the
// first argument names the program (searched in PATH when it holds no '/'), the others reach it
// unchanged. The program runs on its own; an object that goes without Wait() leaves it running
// and has it reaped in the background when it ends, so no zombie stays behind.
class CChildProcess {
public:
    // What the program's standard streams are: the caller's, or /dev/null for a program that
    // outlives the call (a server, a converter program), so that it holds no pipe of the
    // caller's open and a reader of the caller's output is not kept waiting for it (nor any
    // other descriptor of the caller's, inheritable or not). With
    // NullKeepingErrors its standard error goes to a file in memory instead, which
    // ErrorOutput() reads: what a program that may outlive the call said about its failure.
    // With CaptureOutput its standard output is a pipe the caller reads from OutputFd(), its
    // input is /dev/null, its standard error the caller's, and it gets no other descriptor.
    enum class EStreams { Inherit, Null, NullKeepingErrors, CaptureOutput };

    // Starts the program. `environment` holds NAME=value settings that the program gets on
    // top of the caller's environment (replacing a variable of the same name). Check
    // Started(); on failure ErrorText() says why.
    static CChildProcess Start(const std::vector<std::string>& arguments,
                               EStreams streams = EStreams::Inherit,
                               const std::vector<std::string>& environment = {});

    CChildProcess(CChildProcess&& other) noexcept;
    CChildProcess& operator=(CChildProcess&& other) noexcept;
    CChildProcess(const CChildProcess&) = delete;
    CChildProcess& operator=(const CChildProcess&) = delete;
    ~CChildProcess();

    bool Started() const { return m_pid > 0; }
    pid_t Pid() const { return m_pid; }
    const std::string& ErrorText() const { return m_error; }
    // The reading end of the program's standard output (EStreams::CaptureOutput), -1 without;
    // owned by the object and closed with it.
    int OutputFd() const { return m_outputFd; }
    // The signal that ended the program, once a wait saw it end so; none when it exited.
    std::optional<int> EndingSignal() const { return m_endingSignal; }

    // Waits for the program to end: its exit code, 128 + the signal number when a signal ended
    // it, or -1 when it was not started or was waited for already.
    int Wait();
    // Waits at most `limit` for the program to end: its exit code as Wait() gives it, or none
    // when it is still running (it may then be waited for or detached later).
    std::optional<int> WaitFor(std::chrono::milliseconds limit);
    // Leaves the program running without waiting for it; it is reaped when it ends.
    void Detach();
    // Ends the program with SIGKILL and waits for it; Wait()'s result.
    int Kill();

    // With EStreams::NullKeepingErrors, the first `limit` bytes the program wrote to its standard
    // error so far (all of it once it has ended); empty otherwise.
    std::string ErrorOutput(std::size_t limit = 4096) const;

private:
    CChildProcess() = default;
    int Reaped(int status);
    void CloseFiles();

    pid_t m_pid = -1;
    int m_errorFd = -1;  // the memory file of NullKeepingErrors
    int m_outputFd = -1; // the pipe of CaptureOutput
    std::optional<int> m_endingSignal;
    std::string m_error;
};
