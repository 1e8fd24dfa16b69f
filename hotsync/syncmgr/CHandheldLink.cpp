/*
 * Runs a piece of DLP work and turns the three DLP exception types into result codes, keeping the
 * failure's text for LastFailure. A call error or a limit error fails just that piece of work,
 * while a protocol error marks the connection as broken. From then on Run refuses further work
 * without trying it.
 */
#include "hotsync/syncmgr/CHandheldLink.h"

#include "hotsync/dlp/CDlpProtocolError.h"
#include "hotsync/dlp/DlpCalls.h"

SyncResult CHandheldLink::ResultOf(std::uint16_t dlpError) {
    switch (dlpError) {
    case DlpError::kNone:
        return kSyncOk;
    case DlpError::kNotFound:
        return kSyncErrNotFound;
    case DlpError::kReadOnly:
        return kSyncErrReadOnly;
    case DlpError::kDatabaseOpen:
        return kSyncErrInUse;
    case DlpError::kTooManyOpen:
    case DlpError::kLimitExceeded:
        return kSyncErrTooMany;
    case DlpError::kAlreadyExists:
        return kSyncErrExists;
    case DlpError::kBadParameter:
    case DlpError::kArgumentMissing:
        return kSyncErrBadArgument;
    case DlpError::kSystem:
    case DlpError::kOutOfMemory:
    case DlpError::kNotEnoughSpace:
        return kSyncErrDevice;
    default:
        return kSyncErrGeneric;
    }
}

SyncResult CHandheldLink::Run(const std::string& what, const std::function<void()>& calls) {
    // `calls` is not run at all here, so variables it would have set keep their earlier values;
    // callers must look at the result first.
    if (!m_strBrokenOff.empty()) {
        m_strLastFailure = what + ": the connection to the handheld broke off";
        return kSyncErrNotConnected;
    }
    try {
        calls();
        return kSyncOk;
    } catch (const CDlpCallError& error) {
        m_strLastFailure = what + ": " + error.what();
        return ResultOf(error.Code());
    } catch (const CDlpLimitError& error) {
        m_strLastFailure = what + ": " + error.what();
        return kSyncErrGeneric; // refused before it took more memory; the session goes on
    } catch (const CDlpProtocolError& error) {
        // This text is also the flag that Run tests, by its not being empty.
        m_strBrokenOff = error.what();
        m_strLastFailure = what + ": " + error.what();
        return kSyncErrNotConnected;
    }
}
