// A backup of a simulated handheld of 1,000 databases over loopback NetSync (`hotsync net
// backup` against `hotsync device connect`), beside `cp -a` of the device's ram/ folder, and
// the round trip of one DLP request over loopback, beside the bare round trip of a TCP message
// over loopback: the floor that a backup's 13 requests per database stand on.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "handheld/device/CHandheldDevice.h"
#include "handheld/dlpserver/CDeviceDlpServer.h"
#include "hotsync/dlp/CDlpSession.h"
#include "hotsync/dlp/CHandheldConnection.h"
#include "hotsync/dlp/CNetSyncHandheldTransport.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr int kDatabases = 1000;
constexpr int kRecords = 8;

// A device of 1,000 record databases of 8 records (about 1 KB each), as a well-used handheld.
const CTempDir& Device() {
    static const CTempDir dir;
    static const bool made = [] {
        CDeviceSettings settings;
        settings.m_strUserName = "Bench";
        settings.m_dwRamKb = 65536;
        const CHandheldDevice device = CHandheldDevice::Create(dir.File("palm"), settings);
        for (int i = 0; i < kDatabases; ++i) {
            CPalmDatabase db;
            db.m_strName = "Database " + std::to_string(i);
            db.m_dwType = 0x44415441;
            db.m_dwCreator = 0x42656e63;
            db.m_appInfo.assign(64, 0x11);
            for (int r = 0; r < kRecords; ++r) {
                db.AddRecord(std::vector<std::uint8_t>(100, static_cast<std::uint8_t>(r)), 0);
            }
            device.Ram().Save(db);
        }
        return true;
    }();
    (void)made;
    return dir;
}

std::uint16_t FreePort() {
    return CListeningSocket("127.0.0.1", 0).Port();
}

void BM_NetSyncBackup(benchmark::State& state) {
    const CTempDir& device = Device();
    for (auto _ : state) {
        const std::string port = std::to_string(FreePort());
        const CTempDir to;
        auto handheld = std::async(std::launch::async, [&] {
            return RunCommand(ORVANE_HOTSYNC_PATH,
                              {"device", "connect", device.File("palm"), "127.0.0.1:" + port});
        });
        const CommandResult backup = RunCommand(
            ORVANE_HOTSYNC_PATH, {"net", "backup", "--to", to.File("b"), "--port", port});
        if (backup.exitCode != 0 || handheld.get().exitCode != 0) {
            state.SkipWithError(backup.err.c_str());
            return;
        }
    }
    state.counters["databases"] = kDatabases;
}
BENCHMARK(BM_NetSyncBackup)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CopyRamFolder(benchmark::State& state) {
    const CTempDir& device = Device();
    for (auto _ : state) {
        const CTempDir to;
        if (RunCommand("/bin/cp", {"-a", device.File("palm/ram"), to.File("ram")}).exitCode != 0) {
            state.SkipWithError("cp -a failed");
            return;
        }
    }
}
BENCHMARK(BM_CopyRamFolder)->Unit(benchmark::kMillisecond)->UseRealTime();

// One DLP request and its answer between the desktop's session and the simulated handheld,
// over loopback NetSync: the fixed cost each database record of a backup pays.
void BM_RequestRoundTrip(benchmark::State& state) {
    const CTempDir& device = Device();
    const CHandheldDevice handheld = CHandheldDevice::Open(device.File("palm"));
    CListeningSocket listener("127.0.0.1", 0);
    auto served = std::async(std::launch::async, [&] {
        CSocketStream stream(CSocketStream::Connect("127.0.0.1", listener.Port(), 5s));
        CNetSyncHandheldTransport transport(stream, 30s);
        transport.Open();
        CDeviceDlpServer(handheld).Serve(transport);
    });
    CHandheldConnection connection(listener, EConnectionForm::NetSync, 5s, 30s);
    CDlpSession session(connection.Transport());
    for (auto _ : state) {
        session.OpenConduit();
    }
    session.EndOfSync();
    served.get();
}
BENCHMARK(BM_RequestRoundTrip)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A connected loopback TCP pair with Nagle off, as the session and the handheld use.
struct SLoopbackPair {
    int desktop = -1;
    int handheld = -1;
    SLoopbackPair() {
        const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        ::bind(listener, reinterpret_cast<sockaddr*>(&address), size);
        ::listen(listener, 1);
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size);
        handheld = ::socket(AF_INET, SOCK_STREAM, 0);
        ::connect(handheld, reinterpret_cast<sockaddr*>(&address), size);
        desktop = ::accept(listener, nullptr, nullptr);
        ::close(listener);
        const int on = 1;
        for (const int fd : {desktop, handheld}) {
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        }
    }
    ~SLoopbackPair() {
        ::close(desktop);
        ::close(handheld);
    }
};

// A 16-byte message and a 16-byte answer with nothing but send and recv on either side: what
// the kernel's loopback path alone costs a request, whatever the protocol above it does.
void BM_LoopbackRoundTripFloor(benchmark::State& state) {
    constexpr std::size_t kMessage = 16;
    SLoopbackPair pair;
    std::thread echo([&] {
        char bytes[kMessage];
        while (::recv(pair.handheld, bytes, kMessage, MSG_WAITALL) == kMessage) {
            ::send(pair.handheld, bytes, kMessage, MSG_NOSIGNAL);
        }
    });
    char bytes[kMessage] = {};
    for (auto _ : state) {
        ::send(pair.desktop, bytes, kMessage, MSG_NOSIGNAL);
        ::recv(pair.desktop, bytes, kMessage, MSG_WAITALL);
    }
    ::shutdown(pair.desktop, SHUT_WR);
    echo.join();
}
BENCHMARK(BM_LoopbackRoundTripFloor)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
