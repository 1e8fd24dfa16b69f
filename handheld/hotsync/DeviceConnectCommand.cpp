#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "handheld/dlp/CDlpProtocolError.h"
#include "handheld/dlp/CHandheldConnection.h"
#include "handheld/dlp/CSerialHandheldTransport.h"
#include "handheld/dlp/CSerialLine.h"
#include "handheld/dlp/CSocketStream.h"
#include "handheld/dlp/HandheldSideTransport.h"
#include "handheld/dlpserver/CDeviceDlpServer.h"
#include "handheld/hotsync/CDeviceHold.h"
#include "handheld/hotsync/CHotSyncFailure.h"
#include "handheld/hotsync/HotSyncCommands.h"
#include "handheld/hotsync/NetAddress.h"
#include "palm/EscapedText.h"

namespace {

struct SConnectOptions {
    std::string folder;
    std::string address;
    double waitSeconds = 60;
    double timeoutSeconds = 30;
    bool serialOverTcp = false;
    std::string serialDevice; // a serial line in place of HOST[:PORT]
};

constexpr std::chrono::milliseconds kRetryInterval{10};

std::chrono::milliseconds Milliseconds(double seconds) {
    return std::chrono::milliseconds(static_cast<long long>(seconds * 1000));
}

// Calls the desktop until it answers or the wait is over: a handheld is often started before
// the desktop listens, and tries again as its HotSync button would. A refused call costs little,
// so it tries often: a desktop that starts listening is answered at once.
int ConnectWithin(const SNetAddress& address, std::chrono::milliseconds wait) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        try {
            return CSocketStream::Connect(address.m_strHost, address.m_wPort,
                                          std::chrono::seconds(5));
        } catch (const CDlpProtocolError& error) {
            if (std::chrono::steady_clock::now() >= deadline) {
                throw CHotSyncFailure(std::string(error.what()) + " (waited " +
                                      std::to_string(wait.count() / 1000) + " s)");
            }
        }
        std::this_thread::sleep_for(kRetryInterval);
    }
}

// A desktop's log entry may hold several lines ("OK Memo Pad\n"), each shown as one.
std::vector<std::string> LogEntryLines(const std::string& entry) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < entry.size()) {
        std::size_t end = entry.find('\n', start);
        end = end == std::string::npos ? entry.size() : end;
        std::string line = entry.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

// Opens the sync and answers the desktop until the end of sync; where() names the desktop
// once the opening is done.
void Serve(CDeviceDlpServer& server, ITransport& transport,
           const std::function<std::string()>& where) {
    try {
        transport.Open();
        std::printf("HotSync with %s\n", where().c_str());
        std::fflush(stdout);
        server.Serve(transport);
    } catch (const CDlpProtocolError& error) {
        throw CHotSyncFailure(std::string("the HotSync broke off: ") + error.what() +
                              "; nothing received in part was kept");
    }
}

// As a handheld in a cradle on a serial line: its HotSync starts at once, and the desktop
// listening on the line's other end answers.
void ServeOverSerialLine(CDeviceDlpServer& server, const SConnectOptions& options) {
    CSerialLine line = [&] {
        try {
            return CSerialLine(options.serialDevice, Milliseconds(options.timeoutSeconds));
        } catch (const CDlpProtocolError& error) {
            throw CHotSyncFailure(error.what());
        }
    }();
    CSerialHandheldTransport transport(line, Milliseconds(options.timeoutSeconds), &line);
    Serve(server, transport, [&] {
        return "the desktop on " + line.Device() + " at " + std::to_string(line.Rate()) + " baud";
    });
}

void ServeOverTcp(CDeviceDlpServer& server, const SConnectOptions& options,
                  const SNetAddress& address) {
    CSocketStream stream(ConnectWithin(address, Milliseconds(options.waitSeconds)));
    const std::unique_ptr<ITransport> transport = MakeHandheldSideTransport(
        options.serialOverTcp ? EConnectionForm::Serial : EConnectionForm::NetSync, stream,
        Milliseconds(options.timeoutSeconds));
    Serve(server, *transport,
          [&] { return address.m_strHost + ":" + std::to_string(address.m_wPort); });
}

void Connect(const SConnectOptions& options) {
    if (options.address.empty() && options.serialDevice.empty()) {
        throw CLI::RequiredError("HOST[:PORT] or --serial");
    }
    // A mistyped address is named before the device is looked at.
    const std::optional<SNetAddress> address =
        options.address.empty()
            ? std::nullopt
            : std::optional(SNetAddress::Parse(options.address, CHandheldConnection::kNetSyncPort));
    // Also clears what a killed connection's writes left in the device.
    const CDeviceHold held(options.folder);
    CDeviceDlpServer server(held.Device());
    if (address) {
        ServeOverTcp(server, options, *address);
    } else {
        ServeOverSerialLine(server, options);
    }
    for (const std::string& entry : server.SyncLog()) {
        for (const std::string& line : LogEntryLines(entry)) {
            std::printf("log: %s\n", TerminalName(line).c_str());
        }
    }
    std::printf("HotSync complete\n");
}

} // namespace

void AddDeviceConnectCommand(CLI::App& device) {
    auto options = std::make_shared<SConnectOptions>();
    CLI::App* connect = device.add_subcommand(
        "connect", "Make the simulated handheld of DIR call a desktop for a HotSync (NetSync, "
                   "the serial protocols over TCP, or a serial line) and answer its calls");
    connect->add_option("DIR", options->folder, "The device folder")->required();
    CLI::Option* host = connect->add_option("HOST[:PORT]", options->address,
                                            "Where the desktop listens (port 14238 unless given)");
    connect
        ->add_option("--wait", options->waitSeconds,
                     "Seconds to keep calling until the desktop answers")
        ->capture_default_str()
        ->check(CLI::PositiveNumber);
    connect
        ->add_option("--timeout", options->timeoutSeconds,
                     "Seconds to wait for each request of the desktop")
        ->capture_default_str()
        ->check(CLI::PositiveNumber);
    CLI::Option* serialOverTcp =
        connect->add_flag("--serial-over-tcp", options->serialOverTcp,
                          "Speak the serial protocols (SLP, PADP, CMP) over TCP, as emulators "
                          "and serial bridges do");
    connect
        ->add_option("--serial", options->serialDevice,
                     "Call the desktop on this serial line (a pseudo-terminal, or a port "
                     "cabled to the desktop's) in place of HOST[:PORT]")
        ->type_name("DEVICE")
        ->excludes(host)
        ->excludes(serialOverTcp);
    connect->callback([=] { Connect(*options); });
}
