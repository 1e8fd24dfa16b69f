#pragma once

#include <string>
#include <vector>

// What a finished program left: its exit code (or 128 + signal), standard output and error.
struct CommandResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs a program with the given arguments (no shell), standard input from /dev/null, in the
// current environment, and waits for it.
CommandResult RunCommand(const std::string& program, const std::vector<std::string>& args);
