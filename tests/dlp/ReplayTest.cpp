#include <gtest/gtest.h>
#include <string>

#include "RecordingReplayer.h"
#include "handheld/dlp/CDlpSession.h"
#include "handheld/dlp/CHandheldConnection.h"
#include "tests/dlp/RecordingScripts.h"

namespace {

class ReplayTest : public testing::TestWithParam<SReplayCase> {};

// The desktop side, carrying out the recording's calls, writes exactly the recorded bytes.
TEST_P(ReplayTest, DesktopWritesTheRecordedBytes) {
    const SSessionRecording recording =
        SSessionRecording::Load(RecordedSessionPath(GetParam().m_file));
    CListeningSocket listener("127.0.0.1", 0);
    CRecordingReplayer handheld(recording, listener.Port());
    try {
        CHandheldConnection connection(listener, recording.Form(), std::chrono::seconds(5),
                                       std::chrono::seconds(5));
        CDlpSession session(connection.Transport());
        RunRecordedDesktop(session, GetParam());
    } catch (const std::exception& error) {
        ADD_FAILURE() << error.what();
    }
    EXPECT_EQ(handheld.Finish(), "");
}

INSTANTIATE_TEST_SUITE_P(Recordings, ReplayTest, testing::ValuesIn(RecordedSessions()),
                         [](const testing::TestParamInfo<SReplayCase>& info) {
                             return ReplayCaseName(info.param);
                         });

} // namespace
