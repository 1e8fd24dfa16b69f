#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

// Who holds a lock: the process that takes a named mutex writes this record into the lock
// file, so that a process refused the mutex can tell its user who holds it and what it does
// ("orvane install (pid 4242) is changing the user's data").
class CLockHolder {
public:
    // This process, doing what `doing` says while it holds the lock. Its command is the
    // program's name and, when the first argument is a subcommand, that too ("hotsync sync").
    static CLockHolder ThisProcess(std::string doing);
    // The holder a record names, while that process runs; nothing when the record is not
    // whole (being written, or from another program) or its process has ended (a process
    // that got the pid since is told apart by its start time).
    static std::optional<CLockHolder> RunningFromRecord(std::string_view record);

    // One line of pid and start time, one of the command, one of what it does.
    std::string Record() const;
    // "COMMAND (pid PID) DOING", escaped for a terminal.
    std::string Text() const;

private:
    CLockHolder(pid_t pid, std::uint64_t startTime, std::string command, std::string doing);

    pid_t m_pid;
    std::uint64_t m_qwStartTime; // clock ticks after boot, as /proc/PID/stat gives it
    std::string m_strCommand;
    std::string m_strDoing;
};
