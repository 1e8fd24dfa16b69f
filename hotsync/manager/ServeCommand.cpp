#include <atomic>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include "hotsync/dlp/CDlpProtocolError.h"
#include "hotsync/manager/CHotSyncFailure.h"
#include "hotsync/manager/CHotSyncRun.h"
#include "hotsync/manager/CommandSeconds.h"
#include "hotsync/manager/HandheldSources.h"
#include "hotsync/manager/HotSyncCommands.h"
#include "palm/EscapedText.h"

namespace {

struct SServeOptions {
    std::string listen = "127.0.0.1";
    std::uint16_t port = 14238;
    bool serialOverTcp = false;
    bool noNet = false;
    std::vector<std::string> serialDevices;
    bool usb = false;
    std::vector<std::string> allowed;
    bool newUser = false;
    std::vector<std::string> conduits;
    double timeoutSeconds = 30;
};

// How long each source is waited on before the next: a handheld on any of them is answered
// within one round, and a request to stop is seen within one.
constexpr std::chrono::milliseconds kSlice{200};

std::atomic<bool> g_stopRequested{false};

void RequestStop(int) {
    g_stopRequested = true;
}

// SIGTERM and SIGINT let the HotSync in progress finish (waits on the handheld go on where a
// signal broke them off), then the service ends; no lock stays held.
void StopOnSignals() {
    struct sigaction action {};
    action.sa_handler = RequestStop;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}

// What a HotSync prints for a person at the terminal goes nowhere while it lives: the service
// writes one line per HotSync, the user's HotSync log has the rest.
class CStandardOutputSilenced {
public:
    CStandardOutputSilenced() {
        std::fflush(stdout);
        m_saved = ::dup(STDOUT_FILENO);
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (null >= 0) {
            ::dup2(null, STDOUT_FILENO);
            ::close(null);
        }
    }
    ~CStandardOutputSilenced() {
        std::fflush(stdout);
        if (m_saved >= 0) {
            ::dup2(m_saved, STDOUT_FILENO);
            ::close(m_saved);
        }
    }
    CStandardOutputSilenced(const CStandardOutputSilenced&) = delete;
    CStandardOutputSilenced& operator=(const CStandardOutputSilenced&) = delete;

private:
    int m_saved = -1;
};

std::vector<std::unique_ptr<CHandheldSource>> OpenSources(const SServeOptions& options) {
    const auto timeout = Milliseconds(options.timeoutSeconds);
    std::vector<std::unique_ptr<CHandheldSource>> sources;
    if (!options.noNet) {
        sources.push_back(std::make_unique<CTcpHandheldSource>(
            options.listen, options.port,
            options.serialOverTcp ? EConnectionForm::Serial : EConnectionForm::NetSync, timeout,
            false));
    }
    try {
        for (const std::string& device : options.serialDevices) {
            sources.push_back(std::make_unique<CSerialHandheldSource>(device, timeout));
        }
        if (options.usb) {
            sources.push_back(std::make_unique<CUsbHandheldSource>(timeout));
        }
    } catch (const CDlpProtocolError& error) {
        throw CHotSyncFailure(error.what());
    }
    if (sources.empty()) {
        throw CHotSyncFailure("nothing to wait on: --no-net needs --serial or --usb");
    }
    return sources;
}

// One HotSync of the handheld that connected; its line for the journal.
std::string HotSyncConnected(const SServeOptions& options, ITransport& transport,
                             const std::string& connection) {
    SSyncRequest request;
    request.newUser = options.newUser;
    request.allowed = options.allowed;
    request.conduits = options.conduits;
    request.quiet = true;
    CHotSyncRun run(request);
    std::string outcome;
    {
        const CStandardOutputSilenced silenced;
        try {
            outcome = run.RunConnected(transport, connection) == 0
                          ? "completed"
                          : "completed with errors: " + run.FailureText();
        } catch (const CHotSyncFailure& failure) {
            outcome =
                std::string(run.UserName().empty() ? "refused: " : "failed: ") + failure.what();
        }
    }
    const std::string who = run.UserName().empty() ? "" : " of \"" + run.UserName() + "\"";
    return "HotSync" + who + " over " + connection + ": " + outcome;
}

void Serve(const SServeOptions& options) {
    StopOnSignals();
    const std::vector<std::unique_ptr<CHandheldSource>> sources = OpenSources(options);
    std::string places;
    for (const auto& source : sources) {
        places += (places.empty() ? "" : ", ") + source->Text();
    }
    std::fprintf(stderr, "hotsync serve: waiting for handhelds on %s\n", places.c_str());
    // A connection that fails the same way again and again (a USB handheld this user may not
    // open, a serial adapter unplugged) is told once, not every round.
    std::vector<std::string> lastProblem(sources.size());
    while (!g_stopRequested) {
        for (std::size_t i = 0; i < sources.size() && !g_stopRequested; ++i) {
            CHandheldSource& source = *sources[i];
            std::string line;
            std::string problem;
            try {
                source.Accept(kSlice, [&](ITransport& transport, const std::string& connection) {
                    line = HotSyncConnected(options, transport, connection);
                });
            } catch (const CDlpTimeout&) {
                // No handheld there now.
            } catch (const CDlpProtocolError& error) {
                problem = "A handheld on " + source.Text() + " broke off: " + error.what();
            } catch (const CHotSyncFailure& failure) {
                problem = "A handheld on " + source.Text() + ": " + failure.what();
            }
            if (!problem.empty() && std::exchange(lastProblem[i], problem) != problem) {
                line = problem;
            }
            if (problem.empty()) {
                lastProblem[i].clear();
            }
            if (!line.empty()) {
                std::printf("%s\n", TerminalName(line).c_str());
                std::fflush(stdout);
            }
        }
    }
    std::fprintf(stderr, "hotsync serve: stopped\n");
}

} // namespace

void AddServeCommand(CLI::App& app) {
    auto options = std::make_shared<SServeOptions>();
    CLI::App* serve = app.add_subcommand(
        "serve", "Wait for handhelds on every configured connection at once and HotSync each "
                 "that connects with its user's conduits, one at a time, until SIGTERM");
    CLI::Option* noNet =
        serve->add_flag("--no-net", options->noNet, "Do not wait on the network (TCP) at all");
    serve
        ->add_option("--listen", options->listen,
                     "IPv4 address to listen on; 0.0.0.0 lets handhelds on the network call "
                     "(NetSync has no password)")
        ->capture_default_str()
        ->excludes(noNet);
    serve->add_option("--port", options->port, "TCP port to listen on")
        ->capture_default_str()
        ->check(CLI::Range(1, 65535))
        ->excludes(noNet);
    serve
        ->add_flag("--serial-over-tcp", options->serialOverTcp,
                   "Handhelds on the port speak the serial protocols over TCP (emulators, "
                   "serial bridges)")
        ->excludes(noNet);
    serve
        ->add_option("--serial", options->serialDevices,
                     "Wait on this serial line too (repeatable: /dev/ttyS0, /dev/ttyUSB0)")
        ->type_name("DEVICE");
    serve->add_flag("--usb", options->usb, "Wait for handhelds on USB too (hot-plug)");
    serve->add_option("--allow", options->allowed,
                      "Only this HotSync user's handhelds may HotSync (repeatable)");
    serve->add_flag("--new-user", options->newUser,
                    "Make the user of a handheld a HotSync user when not one yet");
    serve->add_option("--conduit", options->conduits,
                      "A conduit module to run (repeatable; default: OVSync.so)");
    serve
        ->add_option("--timeout", options->timeoutSeconds,
                     "Seconds to wait for each answer of a handheld")
        ->capture_default_str()
        ->check(CLI::PositiveNumber);
    serve->callback([=] { Serve(*options); });
}
