#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

// What a finished program left: its exit code (or 128 + signal), standard output and error.
struct CommandResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs a program with the given arguments (no shell), standard input from /dev/null, in the
// current environment, and waits for it; with a time limit, a program still running then is
// killed (exit code 128 + SIGKILL), so that a test of a hang fails instead of hanging.
CommandResult RunCommand(const std::string& program, const std::vector<std::string>& args,
                         std::optional<std::chrono::milliseconds> limit = std::nullopt);
