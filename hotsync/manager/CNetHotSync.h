#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "hotsync/dlp/CDlpSession.h"
#include "hotsync/manager/HandheldSources.h"

// Where and how the desktop waits for a handheld's network HotSync.
struct SNetSyncOptions {
    // Loopback unless told otherwise: a handheld on the network needs --listen 0.0.0.0 (or the
    // desktop's address), which the user opens on purpose.
    std::string m_strListen = "127.0.0.1";
    std::uint16_t m_wPort = 14238;
    bool m_bSerialOverTcp = false;
    // A handheld on a USB cable or cradle in place of the network: the first known one that
    // appears within the wait.
    bool m_bUsb = false;
    // A handheld on this serial line (/dev/ttyUSB0, /dev/ttyS0) in place of the network.
    std::string m_strSerialDevice;
    double m_waitSeconds = 120;   // for the handheld to connect
    double m_timeoutSeconds = 30; // for each answer of the handheld
};

// What the handheld said of itself at the start of the sync.
struct SHandheldIdentity {
    CDlpFields m_sysInfo;
    CDlpFields m_userInfo;
};

// The handheld's ROM version as people write it ("4.1.0").
std::string RomVersionText(std::uint32_t version);

// One HotSync from the desktop's side, over the network, a serial line or USB: waits for one
// handheld, reads its system and user information as every desktop does, runs the job, and ends the
// sync with the job's line in the handheld's HotSync log. The port is closed as soon as the
// handheld is connected, so a second handheld calling meanwhile is refused rather than left
// waiting.
class CNetHotSync {
public:
    // The job returns the line for the handheld's log. A failure of the job (a DLP error, an
    // answer beyond the limits or a CHotSyncFailure) still ends the sync, with the failure in
    // the log, and is thrown on.
    using Job = std::function<std::string(CDlpSession&, const SHandheldIdentity&)>;

    using Use = CHandheldSource::Use;

    explicit CNetHotSync(SNetSyncOptions options) : m_options(std::move(options)) {}

    // Throws CHotSyncFailure saying what went wrong: the port cannot be had, no handheld came,
    // the handheld broke off or stopped answering, or the job failed.
    void Run(const Job& job);
    // Waits for one handheld and hands its connection to use, which carries out the whole sync
    // (ending it too). Throws CHotSyncFailure as Run does for the connection.
    void Connect(const Use& use);

    // The first calls of every sync: the handheld's system and user information.
    static SHandheldIdentity ReadIdentity(CDlpSession& session);
    // Ends the sync with the line in the handheld's log, or with the failure (failure status);
    // a handheld that refuses the log entry still hears the end of the sync.
    static void EndSync(CDlpSession& session, const std::string& failure,
                        const std::string& logLine);

private:
    static void RunSession(ITransport& transport, const Job& job);
    static void Serve(CDlpSession& session, const Job& job);

    SNetSyncOptions m_options;
};
