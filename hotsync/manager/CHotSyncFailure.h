#pragma once

#include <stdexcept>
#include <string>

// Ends a hotsync subcommand with one line on standard error ("hotsync: " + the message) and an
// exit code.
class CHotSyncFailure : public std::runtime_error {
public:
    explicit CHotSyncFailure(const std::string& message, int exitCode = 1)
        : std::runtime_error(message), m_exitCode(exitCode) {}
    int ExitCode() const { return m_exitCode; }

private:
    int m_exitCode;
};
