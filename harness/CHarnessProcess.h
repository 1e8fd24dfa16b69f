#pragma once

#include <chrono>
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

// Runs the program to its end.
SProcessOutcome RunProcess(const SProcessSpec& spec);
// Runs the program and kills it with SIGKILL after `delay`, unless it ended before.
SProcessOutcome RunAndKill(const SProcessSpec& spec, std::chrono::microseconds delay);
