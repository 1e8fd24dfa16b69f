#include "hotsync/syncmgr/CSyncSession.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <span>
#include <utility>

#include "hotsync/dlp/CDlpProtocolError.h"
#include "hotsync/dlp/DlpCalls.h"

namespace {

std::string Hex(std::uint32_t code) {
    char text[16];
    // Pads to four digits, so 0x12 shows as "0x0012"; a larger code shows up to eight digits,
    // which still fit.
    std::snprintf(text, sizeof text, "0x%04X", code);
    return text;
}

} // namespace

CSyncSession::CSyncSession(ITransport& transport, const std::string& logPath)
    : m_link(transport), m_databases(m_link), m_log(logPath) {
    // Called outside Run, so an exception from it leaves the constructor instead of becoming a
    // result.
    m_link.Dlp().ReadSysInfo();
}

SyncResult CSyncSession::Register(std::uint32_t& handle) {
    const SyncResult result =
        Noted(m_link.Run("opening the conduit", [&] { m_link.Dlp().OpenConduit(); }));
    if (result != kSyncOk) {
        return result;
    }
    handle = m_dwNextConduit++;
    m_conduits.insert(handle);
    return kSyncOk;
}

SyncResult CSyncSession::Unregister(std::uint32_t handle) {
    return m_conduits.erase(handle) == 1 ? kSyncOk : kSyncErrBadArgument;
}

SyncResult CSyncSession::Noted(SyncResult result) {
    // A connection that broke off is told once, not for every call after it.
    const bool firstBreak = result == kSyncErrNotConnected && !std::exchange(m_bToldBreak, true);
    // kSyncErrGeneric: an answer refused (damaged, beyond the limits) or an error of no meaning
    // the Sync Manager knows.
    if (result == kSyncErrDevice || result == kSyncErrGeneric || firstBreak) {
        m_log.Add(m_link.LastFailure(), kLogActivityText, false);
    }
    if (result == kSyncErrDevice) {
        NoteDeviceFailure(m_link.LastFailure());
    }
    return result;
}

void CSyncSession::NoteDeviceFailure(const std::string& why) {
    // The first failure is kept, and later ones do not replace it in what Finish reports.
    if (m_strDeviceFailure.empty()) {
        m_strDeviceFailure = why;
    }
}

void CSyncSession::AddLogEntry(const std::string& text, int activity, bool timeStamp) {
    m_log.Add(text, activity, timeStamp);
    // Plain text stays in the log file. Other entries are also gathered, without a time stamp, for
    // the handheld's own log, which EndOnHandheld sends.
    if (activity != kLogActivityText) {
        m_strHandheldLog += CHotSyncLog::FormatEntry(text, activity, {}) + '\n';
    }
}

void CSyncSession::LogAnswer(std::uint16_t action, const SDlpAppAnswer& answer) {
    // The text ends at the first zero byte, or with the result when it has none, so the answer
    // needs no terminator.
    const auto end = std::find(answer.m_result.begin(), answer.m_result.end(), 0);
    std::string text(answer.m_result.begin(), end); // the log makes its lines of it
    // Action 7 failing with code 0x1234 and no text logs "Remote call 7: failed with 0x1234"; with
    // the text "no room" it logs "Remote call 7: no room". A successful call's text is logged as
    // it is.
    if (answer.m_dwResultCode != kSyncOk) {
        text = "Remote call " + std::to_string(action) + ": " +
               (text.empty() ? "failed with " + Hex(answer.m_dwResultCode) : text);
        if (answer.m_dwResultCode == kSyncErrDevice) {
            NoteDeviceFailure(text.substr(0, text.find('\n')));
        }
    }
    if (!text.empty()) {
        m_log.Add(text, kLogActivityText, false);
    }
}

SDlpAppAnswer CSyncSession::CallApplication(const SyncRemoteCallBlock& block,
                                            std::span<const std::uint8_t> params) {
    auto standIn = m_standIns.find(block.creator);
    if (standIn == m_standIns.end()) {
        try {
            return m_link.Dlp().CallApplication(block.creator, block.type, block.actionCode,
                                                params);
        } catch (const CDlpCallError& error) {
            const auto maker = m_standInMakers.find(block.creator);
            if (error.Code() != DlpError::kNotFound || maker == m_standInMakers.end()) {
                throw;
            }
            standIn = m_standIns.emplace(block.creator, maker->second()).first;
        }
    }
    IApplicationStandIn& app = *standIn->second;
    // Marks whose run of requests is open; CallRemote compares against it to tell whether the next
    // call continues that run.
    m_pRunOf = &app;
    m_link.SetBeforeNextCall([this, &app] { EndStandInRequests(app); });
    return app.Call(m_link.Dlp(), block.actionCode, params);
}

void CSyncSession::EndStandInRequests(IApplicationStandIn& standIn) {
    m_pRunOf = nullptr;
    std::optional<std::string> failure;
    Noted(m_link.Run("finishing the remote calls",
                     [&] { failure = standIn.EndOfRequests(m_link.Dlp()); }));
    if (failure) {
        m_log.Add(*failure, kLogActivityText, false);
        NoteDeviceFailure(*failure);
    }
}

SyncResult CSyncSession::CallRemote(const SyncRemoteCallBlock& block) {
    if (block.paramSize > 0 && block.params == nullptr) {
        return kSyncErrBadArgument;
    }
    // Counted and shown before the call is made, so calls that then fail are included.
    ++m_activity.m_nRemoteCalls;
    m_activity.m_wLastAction = block.actionCode;
    m_activity.m_qwBytesSent += block.paramSize;
    if (m_observer) {
        m_observer(m_activity);
    }
    const auto* params = static_cast<const std::uint8_t*>(block.params);
    if (const auto standIn = m_standIns.find(block.creator);
        standIn != m_standIns.end() && standIn->second.get() == m_pRunOf) {
        m_link.SetBeforeNextCall({}); // the stand-in's run of requests goes on
    }
    SDlpAppAnswer answer;
    const SyncResult result =
        Noted(m_link.Run("Remote call " + std::to_string(block.actionCode), [&] {
            answer = CallApplication(block, {params, block.paramSize});
        }));
    // Done before the result is looked at, since a call that failed may still have changed
    // databases.
    m_databases.ForgetWhatIsKept();
    if (result != kSyncOk) {
        return result;
    }
    LogAnswer(block.actionCode, answer);
    // The application's own code is the answer here, so a call that was carried out can still
    // return a failure.
    return answer.m_dwResultCode;
}

SyncResult CSyncSession::RunOwnCalls(const std::string& what,
                                     const std::function<void(CDlpSession&)>& calls,
                                     std::string* failure) {
    const SyncResult result = Noted(m_link.Run(what, [&] { calls(m_link.Dlp()); }));
    // The calls may have changed any database.
    m_databases.ForgetWhatIsKept();
    if (failure != nullptr) {
        *failure = result == kSyncOk ? std::string() : m_link.LastFailure();
    }
    return result;
}

SyncResult CSyncSession::Find(std::uint8_t optionFlags, std::uint8_t searchFlags,
                              std::uint32_t type, std::uint32_t creator, SyncFoundDb& found) {
    bool newSearch = (searchFlags & kSyncFindNewSearch) != 0;
    if (!newSearch && !m_bSearching) {
        return kSyncErrNotFound;
    }
    m_bSearching = true;
    std::optional<SDlpDatabaseInfo> info;
    const SyncResult result = Noted(m_link.Run("finding databases", [&] {
        // The handheld finds RAM and ROM databases alike; those of the place not asked for are
        // passed over.
        do {
            // Only the first call may start a new search; repeating the flag would find the same
            // database again. A database with kReadOnly set counts as ROM, so when optionFlags
            // holds only kSyncFindRam it is passed over and the loop asks for the next.
            info = m_link.Dlp().FindDbByTypeCreator(std::exchange(newSearch, false), type, creator);
        } while (info && (optionFlags & ((info->m_wAttributes & PalmDbAttr::kReadOnly) != 0
                                             ? kSyncFindRom
                                             : kSyncFindRam)) == 0);
    }));
    if (result != kSyncOk || !info) {
        // With the search over, continuing it gives kSyncErrNotFound without a DLP call until a
        // new one is started.
        m_bSearching = false;
        return result != kSyncOk ? result : kSyncErrNotFound;
    }
    // Zeroed first, so copying at most one byte less than the field leaves the name terminated; a
    // longer name is cut.
    found = SyncFoundDb{};
    std::memcpy(found.name, info->m_strName.data(),
                std::min(info->m_strName.size(), sizeof found.name - 1));
    found.creator = info->m_dwCreator;
    found.type = info->m_dwType;
    found.attributes = info->m_wAttributes;
    found.card = 0;
    return kSyncOk;
}

std::vector<std::string> CSyncSession::Finish() {
    m_link.RunBeforeNextCall();
    // A second Finish closes and ends nothing again, but builds the list of problems anew from
    // what is kept.
    if (!std::exchange(m_bFinished, true)) {
        m_bAllClosed = Noted(m_databases.CloseAll()) == kSyncOk;
        EndOnHandheld();
    }
    std::vector<std::string> problems;
    if (!m_strDeviceFailure.empty()) {
        problems.push_back("the handheld could not be written: " + m_strDeviceFailure);
    } else if (!m_bAllClosed && m_link.BrokenOff().empty()) {
        problems.push_back("the handheld could not be written: databases left open could not be "
                           "closed; see the HotSync log");
    }
    for (const auto& [creator, standIn] : m_standIns) {
        const std::vector<std::string> told = standIn->Problems();
        problems.insert(problems.end(), told.begin(), told.end());
    }
    // After a break the one cause is told in place of the failures of the closing steps.
    if (!m_link.BrokenOff().empty()) {
        problems.push_back("the connection to the handheld broke off: " + m_link.BrokenOff());
    } else {
        problems.insert(problems.end(), m_endFailures.begin(), m_endFailures.end());
    }
    return problems;
}

void CSyncSession::EndOnHandheld() {
    const auto note = [&](SyncResult result) {
        // A broken connection is left out because Finish tells of it from BrokenOff.
        if (result != kSyncOk && result != kSyncErrNotConnected) {
            m_log.Add(m_link.LastFailure(), kLogActivityText, false);
            m_endFailures.push_back(m_link.LastFailure());
        }
    };
    if (!m_strHandheldLog.empty()) {
        // A handheld whose log is full still ends the sync.
        note(m_link.Run("the handheld's log",
                        [&] { m_link.Dlp().AddSyncLogEntry(m_strHandheldLog); }));
    }
    // Comes after the log entry, which needs the sync still going on.
    note(m_link.Run("ending the sync", [&] { m_link.Dlp().EndOfSync(); }));
}

void CSyncSession::NoteRecordDone(std::uint8_t handle) {
    // The handle must be open, as Name throws for an unknown one.
    const std::string& name = m_databases.Name(handle);
    // Going from one database to another starts the count again: three records of A, one of B and
    // then one of A leave it at 1.
    if (name != m_activity.m_strDatabase) {
        m_activity.m_strDatabase = name;
        m_activity.m_nRecordsDone = 0;
    }
    ++m_activity.m_nRecordsDone;
    // The count may cost a DLP call, so it is asked for only when someone is watching. If asking
    // fails, 0 is shown.
    if (m_observer) {
        std::size_t count = 0;
        Noted(m_databases.RecordCount(handle, count));
        m_activity.m_nRecordCount = count;
        m_observer(m_activity);
    }
}
