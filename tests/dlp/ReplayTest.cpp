#include <gtest/gtest.h>
#include <optional>
#include <string>

#include "LenientReplayer.h"
#include "RecordingReplayer.h"
#include "hotsync/dlp/CDlpSession.h"
#include "hotsync/dlp/CHandheldConnection.h"
#include "hotsync/dlp/DlpCalls.h"
#include "tests/dlp/RecordingScripts.h"

namespace {

// Where the recorded desktops did more: a block read the database's sizes showed absent.
bool NeedlessBlockRead(const SDecodedDlp& request, const SDecodedDlp& answer) {
    return (request.m_bCommand == DlpCommand::kReadAppBlock ||
            request.m_bCommand == DlpCommand::kReadSortBlock) &&
           answer.m_wError == DlpError::kNotFound;
}

class ReplayTest : public testing::TestWithParam<SReplayCase> {};

// The desktop side, carrying out the recording's calls, writes exactly the recorded bytes; or,
// where it does less than the recorded desktop, makes the recorded requests but those it leaves
// out and takes the recorded answers.
TEST_P(ReplayTest, DesktopWritesTheRecordedBytes) {
    const SSessionRecording recording =
        SSessionRecording::Load(RecordedSessionPath(GetParam().m_file));
    CListeningSocket listener("127.0.0.1", 0);
    std::optional<CRecordingReplayer> strict;
    std::optional<CLenientReplayer> lenient;
    if (GetParam().m_leftOut) {
        lenient.emplace(recording, listener.Port(), NeedlessBlockRead);
    } else {
        strict.emplace(recording, listener.Port());
    }
    try {
        CHandheldConnection connection(listener, recording.Form(), std::chrono::seconds(5),
                                       std::chrono::seconds(5));
        CDlpSession session(connection.Transport());
        RunRecordedDesktop(session, GetParam());
    } catch (const std::exception& error) {
        ADD_FAILURE() << error.what();
    }
    if (lenient) {
        EXPECT_EQ(lenient->Finish(), "");
        EXPECT_EQ(lenient->LeftOut(), *GetParam().m_leftOut);
    } else {
        EXPECT_EQ(strict->Finish(), "");
    }
}

INSTANTIATE_TEST_SUITE_P(Recordings, ReplayTest, testing::ValuesIn(RecordedSessions()),
                         [](const testing::TestParamInfo<SReplayCase>& info) {
                             return ReplayCaseName(info.param);
                         });

} // namespace
