#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "hotsync/dlp/CDlpSession.h"

// A recorded session of tests/data/dlp-sessions/ and what its desktop did between the opening
// calls (system and user information) and the end of sync, in CDlpSession's calls.
struct SReplayCase {
    const char* m_file;
    std::function<void(CDlpSession&)> m_script;
    // For a recording whose desktop did more than this one, or framed its messages otherwise:
    // the recorded calls this desktop leaves out. Its bytes are not the recorded ones, so it
    // replays message by message (CLenientReplayer).
    std::optional<std::vector<std::string>> m_leftOut = std::nullopt;
};

std::string RecordedSessionPath(const std::string& file);
// Every recording with its script.
const std::vector<SReplayCase>& RecordedSessions();
const SReplayCase& RecordedSession(const std::string& file);
// The recorded desktop's whole side: the opening calls, the script and the end of sync.
void RunRecordedDesktop(CDlpSession& session, const SReplayCase& replay);
// The recording's file name as a test name ("read_db_test_usb_json").
std::string ReplayCaseName(const SReplayCase& replay);
