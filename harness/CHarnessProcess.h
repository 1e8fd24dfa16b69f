#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

// What a program the harness ran came to.
struct SProcessOutcome {
    int exitCode = -1;   // -1 when it did not exit by itself
    bool killed = false; // ended by the harness's kill -9
    std::string output;  // standard output and standard error together
};

// How a program is run: its arguments (no shell), variables added to the harness's own
// environment, and a file-size limit (RLIMIT_FSIZE) that stands for a full disk.
struct SProcessSpec {
    std::vector<std::string> args;
    std::vector<std::string> environment; // NAME=value
    std::optional<std::uint64_t> fileSizeLimit;
};

// A program started at once and left running: polled, waited for or killed later. Its output
// goes to a temporary file, read once it has ended: a pipe could fill up while the harness
// sleeps before its kill.
class CBackgroundProcess {
public:
    explicit CBackgroundProcess(const SProcessSpec& spec);
    ~CBackgroundProcess();
    CBackgroundProcess(const CBackgroundProcess&) = delete;
    CBackgroundProcess& operator=(const CBackgroundProcess&) = delete;

    // True when the process has ended by itself.
    bool Poll();
    // Waits for the end, after a SIGKILL when `kill` is set.
    SProcessOutcome Finish(bool kill);
    // Waits at most `limit` for the end, then kills it (the outcome says killed).
    SProcessOutcome FinishWithin(std::chrono::milliseconds limit);

private:
    pid_t m_pid = -1;
    int m_outFd = -1;
    std::optional<int> m_status;
};

// Runs the program to its end.
SProcessOutcome RunProcess(const SProcessSpec& spec);
// Runs the program and kills it with SIGKILL after `delay`, unless it ended before.
SProcessOutcome RunAndKill(const SProcessSpec& spec, std::chrono::microseconds delay);
