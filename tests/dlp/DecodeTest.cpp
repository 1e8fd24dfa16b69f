#include <filesystem>
#include <gtest/gtest.h>

#include "handheld/dlp/CSessionDecoder.h"

namespace {

const std::string kSessions = std::string(ORVANE_TEST_DATA_DIR) + "/dlp-sessions/";

// Every recording decodes with nothing left over or unknown, and its requests encode again to
// the same bytes (the decoder reports a request that does not as a problem).
TEST(DecodeTest, EveryRecordingDecodesFully) {
    int recordings = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kSessions)) {
        if (entry.path().extension() != ".json") {
            continue;
        }
        ++recordings;
        const SSessionRecording recording = SSessionRecording::Load(entry.path());
        const SDecodedSession session = CSessionDecoder(recording).Decode();
        EXPECT_EQ(session.m_problems, std::vector<std::string>()) << entry.path();
        const bool anyDlp =
            std::any_of(session.m_packets.begin(), session.m_packets.end(),
                        [](const SDecodedPacket& p) { return p.m_dlp.has_value(); });
        EXPECT_TRUE(anyDlp) << entry.path();
    }
    EXPECT_GT(recordings, 0);
}

} // namespace
