#include "platform/ipc/CLockHolder.h"

#include <algorithm>
#include <charconv>
#include <unistd.h>
#include <utility>

#include "palm/EscapedText.h"
#include "platform/files/AtomicFile.h"

namespace {

// The start time of a running process (field 22 of /proc/PID/stat), or nothing when no
// process has the pid.
std::optional<std::uint64_t> StartTimeOf(pid_t pid) {
    std::string stat;
    try {
        if (!ReadWholeFile("/proc/" + std::to_string(pid) + "/stat", stat)) {
            return std::nullopt;
        }
    } catch (const std::exception&) {
        return std::nullopt;
    }
    // The command name in parentheses may hold spaces: the fields count from its end.
    std::size_t at = stat.rfind(')');
    for (int field = 2; field < 22 && at != std::string::npos; ++field) {
        at = stat.find(' ', at + 1);
    }
    std::uint64_t start = 0;
    if (at == std::string::npos ||
        std::from_chars(stat.data() + at + 1, stat.data() + stat.size(), start).ec != std::errc()) {
        return std::nullopt;
    }
    return start;
}

// The program's name and its first argument when that is a subcommand, from the command line.
std::string CommandOfThisProcess() {
    std::string line;
    try {
        ReadWholeFile("/proc/self/cmdline", line);
    } catch (const std::exception&) {
        line.clear();
    }
    std::string_view rest(line); // the arguments, each ended by a NUL
    const auto nextArgument = [&rest] {
        const std::string_view argument = rest.substr(0, rest.find('\0'));
        rest.remove_prefix(std::min(rest.size(), argument.size() + 1));
        return argument;
    };
    const std::string_view program = nextArgument();
    std::string command(program.substr(program.rfind('/') + 1));
    const std::string_view first = nextArgument();
    if (!first.empty() && first.front() != '-' && first.find('/') == std::string_view::npos) {
        command += " " + std::string(first);
    }
    return command.empty() ? "process" : command;
}

std::string OneLine(std::string text) {
    for (char& c : text) {
        if (c == '\n') {
            c = ' ';
        }
    }
    return text;
}

} // namespace

CLockHolder::CLockHolder(pid_t pid, std::uint64_t startTime, std::string command, std::string doing)
    : m_pid(pid), m_qwStartTime(startTime), m_strCommand(OneLine(std::move(command))),
      m_strDoing(OneLine(std::move(doing))) {}

CLockHolder CLockHolder::ThisProcess(std::string doing) {
    const pid_t pid = ::getpid();
    return CLockHolder(pid, StartTimeOf(pid).value_or(0), CommandOfThisProcess(), std::move(doing));
}

std::optional<CLockHolder> CLockHolder::RunningFromRecord(std::string_view record) {
    // Three whole lines, the first "PID START".
    const std::size_t first = record.find('\n');
    const std::size_t second = record.find('\n', first + 1);
    const std::size_t third =
        second == std::string_view::npos ? second : record.find('\n', second + 1);
    if (first == std::string_view::npos || third == std::string_view::npos) {
        return std::nullopt;
    }
    pid_t pid = 0;
    std::uint64_t start = 0;
    const char* end = record.data() + first;
    const auto [afterPid, pidError] = std::from_chars(record.data(), end, pid);
    if (pidError != std::errc() || pid <= 0 || afterPid == end || *afterPid != ' ') {
        return std::nullopt;
    }
    const auto [afterStart, startError] = std::from_chars(afterPid + 1, end, start);
    if (startError != std::errc() || afterStart != end || StartTimeOf(pid) != start) {
        return std::nullopt;
    }
    return CLockHolder(pid, start, std::string(record.substr(first + 1, second - first - 1)),
                       std::string(record.substr(second + 1, third - second - 1)));
}

std::string CLockHolder::Record() const {
    return std::to_string(m_pid) + " " + std::to_string(m_qwStartTime) + "\n" + m_strCommand +
           "\n" + m_strDoing + "\n";
}

std::string CLockHolder::Text() const {
    return EscapedText(m_strCommand) + " (pid " + std::to_string(m_pid) + ") " +
           EscapedText(m_strDoing);
}
