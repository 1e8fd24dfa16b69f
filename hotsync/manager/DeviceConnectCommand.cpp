#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "handheld/dlpserver/CSimulatedHandheld.h"
#include "handheld/link/CCountingTransport.h"
#include "handheld/link/CLinkedConnection.h"
#include "hotsync/dlp/CDlpProtocolError.h"
#include "hotsync/dlp/CHandheldConnection.h"
#include "hotsync/dlp/CSerialHandheldTransport.h"
#include "hotsync/dlp/CSerialLine.h"
#include "hotsync/dlp/CSocketStream.h"
#include "hotsync/dlp/HandheldSideTransport.h"
#include "hotsync/manager/CDeviceHold.h"
#include "hotsync/manager/CHotSyncFailure.h"
#include "hotsync/manager/CommandSeconds.h"
#include "hotsync/manager/DeviceAccess.h"
#include "hotsync/manager/FailCallsOption.h"
#include "hotsync/manager/HotSyncCommands.h"
#include "hotsync/manager/NetAddress.h"
#include "palm/EscapedText.h"

namespace {

struct SConnectOptions {
    std::string folder;
    std::string address;
    double waitSeconds = 60;
    double timeoutSeconds = 30;
    bool serialOverTcp = false;
    std::string serialDevice; // a serial line in place of HOST[:PORT]
    std::string link;         // RATE[:DELAY_MS], or empty for the bare connection
    CFailingCalls failing;
};

constexpr std::chrono::milliseconds kRetryInterval{10};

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

// What the link carried and what of it was DLP, for --link.
void PrintLinkReport(const SLinkRate& rate, const SLinkCounts& counts,
                     const CCountingTransport& messages) {
    std::printf("link: %s\n", rate.Text().c_str());
    std::printf("link: %s\n", counts.Text(rate).c_str());
    const std::uint64_t carried = counts.m_toDesktop + counts.m_toHandheld;
    std::printf("link: %llu requests answered, %llu bytes of DLP messages (%.1f%% of the bytes)\n",
                static_cast<unsigned long long>(messages.MessagesReceived()),
                static_cast<unsigned long long>(messages.MessageBytes()),
                carried == 0 ? 0.0
                             : 100.0 * static_cast<double>(messages.MessageBytes()) /
                                   static_cast<double>(carried));
}

std::optional<SLinkRate> LinkRate(const SConnectOptions& options, EConnectionForm form) {
    if (options.link.empty()) {
        return std::nullopt;
    }
    try {
        return SLinkRate::Parse(options.link, form == EConnectionForm::Serial
                                                  ? SLinkRate::kSerialBitsPerByte
                                                  : SLinkRate::kNetworkBitsPerByte);
    } catch (const std::invalid_argument& error) {
        throw CHotSyncFailure(std::string("--link: ") + error.what());
    }
}

// The connection to the desktop: the socket itself, or a line of the link's rate and delay.
class CDesktopLine {
public:
    CDesktopLine(int socket, const std::optional<SLinkRate>& rate) {
        if (rate) {
            m_link = std::make_unique<CLinkedConnection>(socket, *rate);
        } else {
            m_direct = std::make_unique<CSocketStream>(socket);
        }
    }
    IByteStream& Stream() { return m_link ? m_link->Stream() : *m_direct; }
    CLinkedConnection* Link() { return m_link.get(); }

private:
    std::unique_ptr<CLinkedConnection> m_link;
    std::unique_ptr<CSocketStream> m_direct;
};

// Opens the sync, answers the desktop until the end of sync and prints its log and what went
// wrong on the handheld; where() names the desktop once the opening is done.
void Serve(CSimulatedHandheld& handheld, ITransport& transport,
           const std::function<std::string()>& where) {
    CDeviceDlpServer& server = handheld.Server();
    try {
        transport.Open();
        std::printf("HotSync with %s\n", where().c_str());
        std::fflush(stdout);
        server.Serve(transport);
    } catch (const CDlpProtocolError& error) {
        throw CHotSyncFailure(std::string("the HotSync broke off: ") + error.what() +
                              "; nothing received in part was kept");
    }
    for (const std::string& entry : server.SyncLog()) {
        for (const std::string& line : LogEntryLines(entry)) {
            std::printf("log: %s\n", TerminalName(line).c_str());
        }
    }
    for (const std::string& problem : handheld.Problems()) {
        std::printf("problem: %s\n", TerminalName(problem).c_str());
    }
    // As the handheld's screen says it.
    std::printf(server.SyncEndedNormally() ? "HotSync complete\n" : "HotSync failed\n");
}

// As a handheld in a cradle on a serial line: its HotSync starts at once, and the desktop
// listening on the line's other end answers.
void ServeOverSerialLine(CSimulatedHandheld& handheld, const SConnectOptions& options) {
    CSerialLine line = [&] {
        try {
            return CSerialLine(options.serialDevice, Milliseconds(options.timeoutSeconds));
        } catch (const CDlpProtocolError& error) {
            throw CHotSyncFailure(error.what());
        }
    }();
    CSerialHandheldTransport transport(line, Milliseconds(options.timeoutSeconds),
                                       line.FastestUpTo(CSerialHandheldTransport::kMaxBaudRate),
                                       &line);
    Serve(handheld, transport, [&] {
        return "the desktop on " + line.Device() + " at " + std::to_string(line.Rate()) + " baud";
    });
}

void ServeOverTcp(CSimulatedHandheld& handheld, const SConnectOptions& options,
                  const SNetAddress& address, EConnectionForm form,
                  const std::optional<SLinkRate>& rate) {
    CDesktopLine line(ConnectWithin(address, Milliseconds(options.waitSeconds)), rate);
    // On a line of its own the handheld offers the line's rate as its fastest.
    const std::uint32_t offeredBaud =
        rate
            ? static_cast<std::uint32_t>(std::min<std::uint64_t>(rate->m_bitsPerSecond, 0xffffffff))
            : CSerialHandheldTransport::kMaxBaudRate;
    const std::unique_ptr<ITransport> transport = MakeHandheldSideTransport(
        form, line.Stream(), Milliseconds(options.timeoutSeconds), offeredBaud);
    CCountingTransport counted(*transport);
    Serve(handheld, counted,
          [&] { return address.m_strHost + ":" + std::to_string(address.m_wPort); });
    if (line.Link() != nullptr) {
        PrintLinkReport(*rate, line.Link()->Finish(), counted);
    }
}

void Connect(const SConnectOptions& options) {
    if (options.address.empty() && options.serialDevice.empty()) {
        throw CLI::RequiredError("HOST[:PORT] or --serial");
    }
    // A mistyped address or link is named before the device is looked at.
    const std::optional<SNetAddress> address =
        options.address.empty()
            ? std::nullopt
            : std::optional(SNetAddress::Parse(options.address, CHandheldConnection::kNetSyncPort));
    const EConnectionForm form =
        options.serialOverTcp ? EConnectionForm::Serial : EConnectionForm::NetSync;
    const std::optional<SLinkRate> rate = LinkRate(options, form);
    // Also clears what a killed connection's writes left in the device.
    const CDeviceHold held(options.folder);
    CSimulatedHandheld handheld(OpenDeviceOrFail(options.folder));
    handheld.Server().FailCalls(options.failing);
    if (address) {
        ServeOverTcp(handheld, options, *address, form, rate);
    } else {
        ServeOverSerialLine(handheld, options);
    }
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
        ->add_option_function<std::uint16_t>(
            "--port",
            [options](std::uint16_t port) {
                options->address = "127.0.0.1:" + std::to_string(port);
            },
            "Call the desktop on this machine at this port, in place of HOST[:PORT]")
        ->check(CLI::Range(1, 65535))
        ->excludes(host);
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
    CLI::Option* link = connect->add_option(
        "--link", options->link,
        "Carry the connection as a line of RATE bits a second (k, M: thousands, millions; 10 "
        "bits a byte in the serial form, 8 in NetSync) with DELAY_MS each way, such as 115200 "
        "or 5M:2, and print what it carried");
    link->type_name("RATE[:DELAY_MS]");
    connect
        ->add_option("--serial", options->serialDevice,
                     "Call the desktop on this serial line (a pseudo-terminal, or a port "
                     "cabled to the desktop's) in place of HOST[:PORT]")
        ->type_name("DEVICE")
        ->excludes(host)
        ->excludes(serialOverTcp)
        ->excludes(link);
    AddFailCallsOption(*connect, options->failing);
    connect->callback([=] { Connect(*options); });
}
