#include "handheld/hotsync/CNetHotSync.h"

#include <cstdio>
#include <memory>

#include "handheld/dlp/CDlpProtocolError.h"
#include "handheld/dlp/CHandheldConnection.h"
#include "handheld/dlp/CSocketStream.h"
#include "handheld/hotsync/CHotSyncFailure.h"

namespace {

std::chrono::milliseconds Milliseconds(double seconds) {
    return std::chrono::milliseconds(static_cast<long long>(seconds * 1000));
}

// DLP end-of-sync status of a sync that did not do all it set out to.
constexpr std::uint16_t kSyncFailed = 1;

} // namespace

void CNetHotSync::Run(const Job& job) {
    std::unique_ptr<CListeningSocket> listener;
    try {
        listener = std::make_unique<CListeningSocket>(m_options.m_strListen, m_options.m_wPort);
    } catch (const CDlpProtocolError& error) {
        throw CHotSyncFailure(std::string(error.what()) +
                              " (another HotSync may be listening there; --port picks another)");
    }
    std::fprintf(stderr, "Waiting up to %g s for a handheld on %s:%u (%s)...\n",
                 m_options.m_waitSeconds, m_options.m_strListen.c_str(), listener->Port(),
                 m_options.m_bSerialOverTcp ? "serial over TCP" : "NetSync");
    std::unique_ptr<CHandheldConnection> connection;
    try {
        connection = std::make_unique<CHandheldConnection>(
            *listener,
            m_options.m_bSerialOverTcp ? EConnectionForm::Serial : EConnectionForm::NetSync,
            Milliseconds(m_options.m_waitSeconds), Milliseconds(m_options.m_timeoutSeconds));
    } catch (const CDlpProtocolError& error) {
        throw CHotSyncFailure(error.what());
    }
    listener.reset();
    CDlpSession session(connection->Transport());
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
