// Round trips between two processes: the close message to a window of another process, and an
// automation call by member id with four string arguments (as a conversion call makes it).

#include <benchmark/benchmark.h>
#include <csignal>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/automation/CAutomationClient.h"
#include "platform/automation/CAutomationServer.h"
#include "platform/windows/CWindowList.h"
#include "platform/windows/CWindowRegistration.h"

namespace {

// The child registers its server under this id and the parent looks it up by the same one.
const std::string kClassId = "{0B5C7E21-9D44-4E8A-B1F3-2A6C8D9E0F17}";

// A private runtime folder for the benchmark run, so that nothing of the user's is touched.
void UsePrivateRuntimeFolder() {
    // Made once per process and shared by both benchmarks. The variable has to be set before the
    // fork, since the child inherits the environment and both sides must use the same folder.
    static const std::string folder = [] {
        char pattern[] = "/tmp/orvane-bench-XXXXXX";
        if (::mkdtemp(pattern) == nullptr) {
            throw std::runtime_error("cannot make a temporary folder");
        }
        return std::string(pattern);
    }();
    ::setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
}

// Runs serve() in a child process until the benchmark is done with it.
class CServingChild {
public:
    // Forks and runs serve in the child; the parent returns once the child has called the function
    // handed to serve, so that a lookup right after construction does not race the registration.
    template <typename Serve>
    explicit CServingChild(Serve serve) {
        int ready[2];
        if (::pipe(ready) != 0) {
            throw std::runtime_error("cannot make a pipe");
        }
        m_pid = ::fork();
        // Leaving through _exit keeps the child from returning into the benchmark run or flushing
        // the parent's buffered output a second time.
        if (m_pid == 0) {
            ::close(ready[0]);
            serve([&] { [[maybe_unused]] ssize_t n = ::write(ready[1], "r", 1); });
            ::_exit(0);
        }
        ::close(ready[1]);
        char byte = 0;
        // With the parent's write end closed, a child that dies before signalling gives end of
        // file here, not a hang. The result is ignored, so callers find out through their own
        // lookup.
        [[maybe_unused]] ssize_t n = ::read(ready[0], &byte, 1);
        ::close(ready[0]);
    }
    ~CServingChild() {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }

private:
    pid_t m_pid = -1;
};

void BM_CloseMessageRoundTrip(benchmark::State& state) {
    UsePrivateRuntimeFolder();
    CServingChild child([](auto signalReady) {
        // The pause() below keeps this object in scope, and the empty close handler leaves the
        // window in place for the next iteration.
        CWindowRegistration window("OVDesktop", "Orvane Pro - Desktop 1.04", [] {});
        signalReady();
        ::pause();
    });
    CWindowList list;
    const auto window = list.FindWindowByClass("OVDesktop");
    if (!window) {
        state.SkipWithError("the window did not register");
        return;
    }
    for (auto _ : state) {
        if (list.SendCloseMessage(*window) != WindowCloseResult::Closed) {
            state.SkipWithError("the close message was not handled");
            break;
        }
    }
}
BENCHMARK(BM_CloseMessageRoundTrip)->Unit(benchmark::kMicrosecond);

void BM_AutomationCallRoundTrip(benchmark::State& state) {
    UsePrivateRuntimeFolder();
    CServingChild child([](auto signalReady) {
        auto converter = std::make_shared<CDispatchObject>();
        converter->AddMember("XLSToQSH", [](const auto&) { return std::monostate{}; });
        CAutomationServer server(kClassId, converter);
        signalReady();
        ::pause();
    });
    auto converter = CAutomationClient().GetActiveObject(kClassId);
    if (!converter.Ok()) {
        state.SkipWithError(converter.Error().c_str());
        return;
    }
    // The name is resolved once, outside the loop, so that only the call by id is timed.
    const auto member = converter.Value().GetIdOfName("XLSToQSH", kLanguageEnglishUS);
    const std::vector<std::string> arguments = {"/home/user/docs/Budget.2002.xls", "Jane Doe", "",
                                                "Budget.2002"};
    for (auto _ : state) {
        if (!converter.Value().Invoke(member.Value(), arguments).Ok()) {
            state.SkipWithError("the call failed");
            break;
        }
    }
}
BENCHMARK(BM_AutomationCallRoundTrip)->Unit(benchmark::kMicrosecond);

} // namespace
