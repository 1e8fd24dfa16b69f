/*
 * Checks a CallApplication request, runs it on the app server between a save and a reload of the
 * session's open databases, and packs the answer in the form the request came in. What the
 * application still holds in memory is written back at once when databases are open, and otherwise
 * waits for the next WriteBack.
 */
#include "handheld/dlpserver/CDeviceApplicationCalls.h"

#include <algorithm>
#include <utility>

#include "handheld-interface/OrvaneApp.h"
#include "hotsync/dlp/DlpCalls.h"

std::optional<SDlpResult> CDeviceApplicationCalls::Answer(std::uint8_t command,
                                                          const DlpCallArgs& args) {
    if (command != DlpCommand::kCallApplication) {
        return std::nullopt;
    }
    // DLP 1.0's form names no type: it calls applications.
    const bool v10 = !args.contains(DlpArg::kSecond);
    const CDlpFields& call = v10 ? RequiredArg(args, DlpArg::kFirst) : args.at(DlpArg::kSecond);
    const std::uint32_t creator = call.Number("creator");
    const std::uint32_t type = v10 ? OrvaneApp::kType : call.Number("type");
    // Comes before the check below, so that a missing application answers "not found" and a
    // present one of another kind "not supported".
    if (!m_databases.Holds(type, creator)) {
        FailDlpCall(DlpError::kNotFound);
    }
    if (creator != OrvaneApp::kCreator || type != OrvaneApp::kType) {
        FailDlpCall(DlpError::kNotSupported);
    }
    // The application works on the store: it sees what the desktop wrote, and the desktop sees
    // what it changed in the databases it holds open.
    m_databases.SaveOpen();
    const auto action = static_cast<std::uint16_t>(call.Number("action"));
    SDlpAppAnswer answer = m_app.Call(action, call.Bytes("params"));
    m_bPending = true;
    if (m_databases.AnyOpen()) {
        // The write-back must come before the reload, which would otherwise read the databases
        // without the action's changes.
        WriteBack();
        m_databases.ReloadOpen();
    }
    SDlpResult result;
    if (v10) {
        answer.m_result.resize(std::min<std::size_t>(answer.m_result.size(), 0xffff)); // 16-bit
        result.m_args[DlpArg::kFirst] = CDlpFields()
                                            .SetNumber("action", action)
                                            .SetNumber("resultCode", answer.m_dwResultCode & 0xffff)
                                            .SetBytes("result", std::move(answer.m_result));
    } else {
        result.m_args[DlpArg::kSecond] = CDlpFields()
                                             .SetNumber("resultCode", answer.m_dwResultCode)
                                             .SetBytes("result", std::move(answer.m_result));
    }
    return result;
}

void CDeviceApplicationCalls::WriteBack() {
    // The flag is cleared before the attempt, so a failed write is noted once and not tried again
    // until another action has run.
    if (std::exchange(m_bPending, false)) {
        if (std::optional<std::string> failure = m_app.WriteBack()) {
            m_databases.NoteWriteFailure(std::move(*failure));
        }
    }
}
