#pragma once

#include <stdexcept>
#include <string>

// Ends a subcommand with one line on standard error ("orvane: " + the message) and an exit code.
class CCommandFailure : public std::runtime_error {
public:
    explicit CCommandFailure(const std::string& message, int exitCode = 1)
        : std::runtime_error(message), m_exitCode(exitCode) {}
    int ExitCode() const { return m_exitCode; }

private:
    int m_exitCode;
};
