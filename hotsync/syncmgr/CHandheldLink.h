#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "hotsync/dlp/CDlpSession.h"
#include "hotsync/dlp/ITransport.h"
#include "hotsync/syncmgr/SyncManager.h"

// The Sync Manager's DLP session with the handheld of the HotSync. Every Sync Manager call is
// carried out as DLP calls through Run, which turns what the handheld answered into the Sync
// Manager's results: its error codes by meaning ("not found" kSyncErrNotFound, "read only"
// kSyncErrReadOnly, ...; the handheld's memory or system failing kSyncErrDevice), a connection
// that broke off kSyncErrNotConnected for this call and every one after it.
class CHandheldLink {
public:
    explicit CHandheldLink(ITransport& transport) : m_dlp(transport) {}

    CDlpSession& Dlp() { return m_dlp; }
    // Runs calls on Dlp(); what names the work in LastFailure ("MemoDB"). kSyncOk when every
    // call succeeded.
    SyncResult Run(const std::string& what, const std::function<void()>& calls);
    // Why the last call that failed did, naming what and the DLP call.
    const std::string& LastFailure() const { return m_strLastFailure; }
    // Why the connection broke off; empty while it holds.
    const std::string& BrokenOff() const { return m_strBrokenOff; }

    // The Sync Manager's result for a DLP error code.
    static SyncResult ResultOf(std::uint16_t dlpError);

private:
    CDlpSession m_dlp;
    std::string m_strLastFailure;
    std::string m_strBrokenOff;
};
