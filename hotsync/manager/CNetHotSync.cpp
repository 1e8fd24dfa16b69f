#include "hotsync/manager/CNetHotSync.h"

#include <arpa/inet.h>
#include <cstdio>
#include <memory>
#include <unistd.h>

#include "hotsync/dlp/CDlpProtocolError.h"
#include "hotsync/dlp/CHandheldConnection.h"
#include "hotsync/dlp/CSerialLineConnection.h"
#include "hotsync/dlp/CSocketStream.h"
#include "hotsync/dlp/LoopbackPeer.h"
#include "hotsync/manager/CHotSyncFailure.h"
#include "hotsync/usb/CLibUsbBus.h"
#include "hotsync/usb/CUsbHandheldConnection.h"

namespace {

std::chrono::milliseconds Milliseconds(double seconds) {
    return std::chrono::milliseconds(static_cast<long long>(seconds * 1000));
}

// DLP end-of-sync status of a sync that did not do all it set out to.
constexpr std::uint16_t kSyncFailed = 1;

bool IsLoopbackAddress(const std::string& ipv4) {
    in_addr address{};
    return ::inet_pton(AF_INET, ipv4.c_str(), &address) == 1 &&
           (ntohl(address.s_addr) >> 24) == 127;
}

// NetSync has no password: a caller on this machine must be a process of this user. One from
// the loopback address that the kernel does not list is refused as well; one from another host
// (only when listening beyond loopback, on purpose) is let in.
bool IsOwnCaller(int fd) {
    const STcpEnd remote = ConnectionEnds(fd).second;
    const std::optional<uid_t> owner = PeerOwner(fd);
    if (owner ? *owner == ::geteuid() : !remote.IsLoopback()) {
        return true;
    }
    std::fprintf(stderr, "Refused a connection from %s: %s\n", remote.Text().c_str(),
                 owner ? ("its process belongs to user " + std::to_string(*owner) +
                          ", and only this user's may take part in a HotSync")
                             .c_str()
                       : "no process of this machine could be found for it");
    return false;
}

const char* FormName(EConnectionForm form) {
    return form == EConnectionForm::Serial ? "serial" : "NetSync";
}

} // namespace

void CNetHotSync::Run(const Job& job) {
    if (m_options.m_bUsb) {
        RunOverUsb(job);
    } else if (!m_options.m_strSerialDevice.empty()) {
        RunOverSerialLine(job);
    } else {
        RunOverTcp(job);
    }
}

void CNetHotSync::RunOverUsb(const Job& job) {
    std::fprintf(stderr, "Waiting up to %g s for a handheld on USB (start its HotSync)...\n",
                 m_options.m_waitSeconds);
    try {
        CLibUsbBus bus;
        CUsbHandheldConnection connection(bus, Milliseconds(m_options.m_waitSeconds),
                                          Milliseconds(m_options.m_timeoutSeconds));
        std::fprintf(stderr, "HotSync over USB with %s (%s, %s)\n", connection.Model().m_szName,
                     connection.Id().Text().c_str(), FormName(connection.Form()));
        if (connection.Form() != connection.Model().m_form) {
            std::fprintf(stderr,
                         "Note: this handheld speaks %s, though its model is listed as "
                         "speaking %s\n",
                         FormName(connection.Form()), FormName(connection.Model().m_form));
        }
        RunSession(connection.Transport(), job);
    } catch (const CDlpProtocolError& error) {
        throw CHotSyncFailure(error.what());
    }
}

void CNetHotSync::RunOverSerialLine(const Job& job) {
    const std::string& device = m_options.m_strSerialDevice;
    std::unique_ptr<CSerialLineConnection> connection;
    try {
        connection = std::make_unique<CSerialLineConnection>(
            device, Milliseconds(m_options.m_timeoutSeconds));
        std::fprintf(stderr, "Waiting up to %g s for a handheld on %s (start its HotSync)...\n",
                     m_options.m_waitSeconds, device.c_str());
        connection->Open(Milliseconds(m_options.m_waitSeconds));
    } catch (const CDlpProtocolError& error) {
        throw CHotSyncFailure(error.what());
    }
    std::fprintf(stderr, "HotSync over %s at %u baud\n", device.c_str(), connection->Line().Rate());
    RunSession(connection->Transport(), job);
}

void CNetHotSync::RunOverTcp(const Job& job) {
    std::unique_ptr<CListeningSocket> listener;
    try {
        listener = std::make_unique<CListeningSocket>(m_options.m_strListen, m_options.m_wPort);
    } catch (const CDlpProtocolError& error) {
        throw CHotSyncFailure(std::string(error.what()) +
                              " (another HotSync may be listening there; --port picks another)");
    }
    if (!IsLoopbackAddress(m_options.m_strListen)) {
        std::fprintf(stderr,
                     "Listening on %s: any host that reaches it may connect (NetSync has no "
                     "password)\n",
                     m_options.m_strListen.c_str());
    }
    std::fprintf(stderr, "Waiting up to %g s for a handheld on %s:%u (%s)...\n",
                 m_options.m_waitSeconds, m_options.m_strListen.c_str(), listener->Port(),
                 m_options.m_bSerialOverTcp ? "serial over TCP" : "NetSync");
    std::unique_ptr<CHandheldConnection> connection;
    try {
        connection = std::make_unique<CHandheldConnection>(
            *listener,
            m_options.m_bSerialOverTcp ? EConnectionForm::Serial : EConnectionForm::NetSync,
            Milliseconds(m_options.m_waitSeconds), Milliseconds(m_options.m_timeoutSeconds),
            IsOwnCaller);
    } catch (const CDlpProtocolError& error) {
        throw CHotSyncFailure(error.what());
    }
    listener.reset();
    RunSession(connection->Transport(), job);
}

void CNetHotSync::RunSession(ITransport& transport, const Job& job) {
    CDlpSession session(transport);
    try {
        Serve(session, job);
    } catch (const CDlpProtocolError& error) {
        throw CHotSyncFailure(std::string("the HotSync broke off: ") + error.what());
    }
}

void CNetHotSync::Serve(CDlpSession& session, const Job& job) {
    std::string failure;
    std::string logLine;
    try {
        SHandheldIdentity identity;
        identity.m_sysInfo = session.ReadSysInfo();
        identity.m_userInfo = session.ReadUserInfo();
        logLine = job(session, identity);
    } catch (const CDlpCallError& error) {
        failure = error.what();
    } catch (const CDlpLimitError& error) {
        failure = error.what();
    } catch (const CHotSyncFailure& error) {
        failure = error.what();
    }
    // A handheld that refuses the log entry (its log full, say) still hears the end of the
    // sync: without it the handheld shows the sync as broken off.
    try {
        session.AddSyncLogEntry(failure.empty() ? logLine : "HotSync failed: " + failure);
    } catch (const CDlpCallError& error) {
        std::fprintf(stderr, "The HotSync log entry was not written: %s\n", error.what());
    }
    session.EndOfSync(failure.empty() ? 0 : kSyncFailed);
    if (!failure.empty()) {
        throw CHotSyncFailure(failure);
    }
}
