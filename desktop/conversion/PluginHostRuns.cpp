#include "desktop/conversion/PluginHostRuns.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <thread>

#include "platform/processes/CChildProcess.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* kHostName = "ovpluginhost";
constexpr auto kDefaultLimit = std::chrono::seconds(20);
constexpr long kLongestLimitMs = 3600 * 1000;
// How often the runs are looked at for their end: the host ends just after its report, and a
// program the module started may hold the report's pipe after the host has gone.
constexpr int kPollIntervalMs = 5;

// Beside this program, in the module folder of an installed system, else the one built here.
std::string HostProgram() {
    std::error_code error;
    const fs::path programFolder = fs::read_symlink("/proc/self/exe", error).parent_path();
    if (!error) {
        for (const fs::path& candidate :
             {programFolder / kHostName, programFolder / ORVANE_INSTALLED_MODULE_DIR / kHostName}) {
            if (fs::is_regular_file(candidate, error)) {
                return candidate.lexically_normal().string();
            }
        }
    }
    return ORVANE_BUILT_PLUGIN_HOST_PATH;
}

// Sorts the report's lines into the run: the last stage, the lines after it, the end.
void ReadReport(std::string_view report, SPluginHostRun& run) {
    for (std::size_t start = 0;;) {
        const std::size_t end = report.find('\n', start);
        if (end == std::string_view::npos) {
            return; // a line cut short by the host's end says nothing
        }
        const std::string_view line = report.substr(start, end - start);
        start = end + 1;
        if (line.starts_with("stage ")) {
            run.lastStage = line.substr(6);
            run.result.clear();
        } else if (line == "end") {
            run.bEnded = true;
            return;
        } else {
            run.result.emplace_back(line);
        }
    }
}

// One run in progress.
class CHostRun {
public:
    CHostRun(const std::string& action, const std::string& module, std::chrono::milliseconds limit)
        : m_process(
              CChildProcess::Start({HostProgram(), action, std::to_string(::getpid()), module},
                                   CChildProcess::EStreams::CaptureOutput)),
          m_deadline(Clock::now() + limit) {
        m_run.limit = limit;
        if (!m_process.Started()) {
            m_run.startError = m_process.ErrorText();
            return;
        }
        ::fcntl(Fd(), F_SETFL, O_NONBLOCK);
    }

    bool IsDone() const { return !m_process.Started(); }
    // The report to wait on, -1 once it is closed.
    int OpenFd() const { return m_bClosed ? -1 : m_process.OutputFd(); }
    Clock::time_point Deadline() const { return m_deadline; }

    // Takes in what the host wrote and ends the run when the host has ended (its report may
    // stay open in a program the module started), has reported too much, or is out of time.
    void Advance(bool readable) {
        if (IsDone()) {
            return;
        }
        if (readable && !m_bClosed) {
            m_bClosed = !Drain();
        }
        if (m_report.size() > kMaxHostReport) {
            m_run.bOverflowed = true;
            m_process.Kill();
        } else if (const std::optional<int> code = m_process.WaitFor({})) {
            if (!m_bClosed) {
                Drain();
            }
            m_run.signal = m_process.EndingSignal();
            if (!m_run.signal) {
                m_run.exitCode = *code;
            }
        } else if (Clock::now() >= m_deadline) {
            m_run.bTimedOut = true;
            m_process.Kill();
        }
    }

    SPluginHostRun Take() {
        if (m_run.startError.empty()) {
            ReadReport(m_report, m_run);
        }
        return std::move(m_run);
    }

private:
    int Fd() const { return m_process.OutputFd(); }

    // Reads what is there; false once the report is closed.
    bool Drain() {
        char buffer[16384];
        for (;;) {
            const ssize_t got = ::read(Fd(), buffer, sizeof buffer);
            if (got > 0) {
                m_report.append(buffer, static_cast<std::size_t>(got));
                if (m_report.size() > kMaxHostReport) {
                    return true;
                }
            } else if (got < 0 && errno == EINTR) {
                continue;
            } else {
                return got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
            }
        }
    }

    CChildProcess m_process;
    Clock::time_point m_deadline;
    std::string m_report;
    bool m_bClosed = false;
    SPluginHostRun m_run;
};

std::size_t RunsAtOnce() {
    return std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 8);
}

} // namespace

std::chrono::milliseconds PluginHostTimeLimit() {
    const char* text = std::getenv("ORVANE_PLUGIN_TIME_LIMIT_MS");
    const std::string_view value = text != nullptr ? text : "";
    long ms = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), ms);
    if (value.empty() || error != std::errc() || end != value.data() + value.size() || ms < 1 ||
        ms > kLongestLimitMs) {
        return kDefaultLimit;
    }
    return std::chrono::milliseconds(ms);
}

std::vector<SPluginHostRun> RunPluginHost(const std::string& action,
                                          const std::vector<std::string>& modules) {
    const std::chrono::milliseconds limit = PluginHostTimeLimit();
    std::vector<SPluginHostRun> runs(modules.size());
    std::vector<std::pair<std::size_t, CHostRun>> going;
    std::size_t next = 0;
    while (next < modules.size() || !going.empty()) {
        while (next < modules.size() && going.size() < RunsAtOnce()) {
            going.emplace_back(next, CHostRun(action, modules[next], limit));
            ++next;
        }
        std::vector<pollfd> fds;
        Clock::time_point soonest = Clock::time_point::max();
        for (const auto& [index, run] : going) {
            fds.push_back({run.OpenFd(), POLLIN, 0});
            soonest = std::min(soonest, run.Deadline());
        }
        const auto untilSoonest =
            std::chrono::duration_cast<std::chrono::milliseconds>(soonest - Clock::now()).count();
        const int wait = static_cast<int>(std::clamp<long>(untilSoonest, 0, kPollIntervalMs));
        if (::poll(fds.data(), fds.size(), wait) < 0 && errno != EINTR) {
            std::this_thread::sleep_for(std::chrono::milliseconds(wait));
        }
        for (std::size_t i = 0; i < going.size(); ++i) {
            going[i].second.Advance(fds[i].fd >= 0 && fds[i].revents != 0);
        }
        for (auto it = going.begin(); it != going.end();) {
            if (it->second.IsDone()) {
                runs[it->first] = it->second.Take();
                it = going.erase(it);
            } else {
                ++it;
            }
        }
    }
    return runs;
}
