/*
 * Runs one HotSync from the desktop side: picks a USB, serial or TCP source from the options,
 * waits for a handheld, reads its identity, runs the job and ends the sync. Control goes from Run
 * through Connect, RunSession and Serve to EndSync, while a direct caller of Connect carries out
 * the session itself. Errors become CHotSyncFailure on the way out, so a failure of the job still
 * reaches the handheld's log, but a broken connection gets no closing calls.
 */
#include "hotsync/manager/CNetHotSync.h"

#include <cstdio>
#include <memory>

#include "hotsync/dlp/CDlpProtocolError.h"
#include "hotsync/manager/CHotSyncFailure.h"
#include "hotsync/manager/CommandSeconds.h"
#include "hotsync/manager/HandheldSources.h"

namespace {

// DLP end-of-sync status of a sync that did not do all it set out to.
constexpr std::uint16_t kSyncFailed = 1;

} // namespace

// Takes the first figure from the top byte and the next two from four bits each; the low 16 bits
// are left out. For example, 0x04103000 gives 4, 1 and 0, so "4.1.0".
std::string RomVersionText(std::uint32_t version) {
    char text[32];
    std::snprintf(text, sizeof text, "%u.%u.%u", (version >> 24) & 0xff, (version >> 20) & 0xf,
                  (version >> 16) & 0xf);
    return text;
}

void CNetHotSync::Run(const Job& job) {
    Connect([&](ITransport& transport, const std::string&) { RunSession(transport, job); });
}

void CNetHotSync::Connect(const Use& use) {
    const auto wait = Milliseconds(m_options.m_waitSeconds);
    const auto timeout = Milliseconds(m_options.m_timeoutSeconds);
    try {
        std::unique_ptr<CHandheldSource> source;
        // USB wins over a serial device, and TCP is used when neither is set.
        if (m_options.m_bUsb) {
            std::fprintf(stderr,
                         "Waiting up to %g s for a handheld on USB (start its HotSync)...\n",
                         m_options.m_waitSeconds);
            source = std::make_unique<CUsbHandheldSource>(timeout);
        } else if (!m_options.m_strSerialDevice.empty()) {
            source = std::make_unique<CSerialHandheldSource>(m_options.m_strSerialDevice, timeout);
            std::fprintf(stderr, "Waiting up to %g s for a handheld on %s (start its HotSync)...\n",
                         m_options.m_waitSeconds, m_options.m_strSerialDevice.c_str());
        } else {
            // The source is made before the message is printed, because the message shows the port
            // that the source reports.
            auto tcp = std::make_unique<CTcpHandheldSource>(
                m_options.m_strListen, m_options.m_wPort,
                m_options.m_bSerialOverTcp ? EConnectionForm::Serial : EConnectionForm::NetSync,
                timeout, true);
            std::fprintf(stderr, "Waiting up to %g s for a handheld on %s:%u (%s)...\n",
                         m_options.m_waitSeconds, m_options.m_strListen.c_str(), tcp->Port(),
                         m_options.m_bSerialOverTcp ? "serial over TCP" : "NetSync");
            source = std::move(tcp);
        }
        source->Accept(wait, use);
    } catch (const CDlpProtocolError& error) {
        throw CHotSyncFailure(error.what());
    }
}

void CNetHotSync::RunSession(ITransport& transport, const Job& job) {
    CDlpSession session(transport);
    try {
        Serve(session, job);
    } catch (const CDlpProtocolError& error) {
        throw CHotSyncFailure(std::string("the HotSync broke off: ") + error.what());
    }
}

SHandheldIdentity CNetHotSync::ReadIdentity(CDlpSession& session) {
    SHandheldIdentity identity;
    identity.m_sysInfo = session.ReadSysInfo();
    identity.m_userInfo = session.ReadUserInfo();
    return identity;
}

void CNetHotSync::Serve(CDlpSession& session, const Job& job) {
    std::string failure;
    std::string logLine;
    try {
        // ReadIdentity runs inside the try so that a refused system or user information call also
        // ends the sync with its reason in the log.
        logLine = job(session, ReadIdentity(session));
    } catch (const CDlpCallError& error) {
        failure = error.what();
    } catch (const CDlpLimitError& error) {
        failure = error.what();
    } catch (const CHotSyncFailure& error) {
        failure = error.what();
    }
    // Reached after success and after the three errors caught above, but not after a
    // CDlpProtocolError, which goes up to RunSession with no further call to the handheld.
    EndSync(session, failure, logLine);
    if (!failure.empty()) {
        throw CHotSyncFailure(failure);
    }
}

void CNetHotSync::EndSync(CDlpSession& session, const std::string& failure,
                          const std::string& logLine) {
    // A handheld that refuses the log entry (its log full, say) still hears the end of the
    // sync: without it the handheld shows the sync as broken off.
    try {
        session.AddSyncLogEntry(failure.empty() ? logLine : "HotSync failed: " + failure);
    } catch (const CDlpCallError& error) {
        std::fprintf(stderr, "The HotSync log entry was not written: %s\n", error.what());
    }
    session.EndOfSync(failure.empty() ? 0 : kSyncFailed);
}
