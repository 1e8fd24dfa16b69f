#include <filesystem>
#include <future>
#include <gtest/gtest.h>

#include "handheld/device/CHandheldDevice.h"
#include "handheld/device/CStockContent.h"
#include "handheld/dlpserver/CDeviceDlpServer.h"
#include "hotsync/dlp/CDlpSession.h"
#include "hotsync/dlp/CSerialTransport.h"
#include "hotsync/dlp/CSessionDecoder.h"
#include "hotsync/dlp/CSocketStream.h"
#include "hotsync/dlp/HandheldSideTransport.h"
#include "palm/PalmDate.h"
#include "tests/dlp/RecordingStream.h"
#include "tests/support/TempDir.h"

namespace {

using namespace std::chrono_literals;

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

std::size_t CountDlp(const SDecodedSession& session, const std::string& call, bool response) {
    return static_cast<std::size_t>(std::count_if(
        session.m_packets.begin(), session.m_packets.end(), [&](const SDecodedPacket& packet) {
            return packet.m_dlp && packet.m_dlp->m_name == call &&
                   packet.m_dlp->m_bResponse == response;
        }));
}

// Serial transaction ids come round after 255 messages: the same answer to the same call under
// an id used before is a new message, not a repeat.
TEST(DecodeTest, ASerialSessionPastItsTransactionIdsDecodesEveryMessage) {
    CTempDir dir;
    const CHandheldDevice device = CHandheldDevice::Create(dir.File("palm"), CDeviceSettings());
    CStockContent(PalmDateNow()).Fill(device);
    CListeningSocket listener("127.0.0.1", 0);
    auto handheld = std::async(std::launch::async, [&] {
        CSocketStream stream(CSocketStream::Connect("127.0.0.1", listener.Port(), 5s));
        const auto transport = MakeHandheldSideTransport(EConnectionForm::Serial, stream, 5s);
        transport->Open();
        CDeviceDlpServer(device).Serve(*transport);
    });
    // Three calls a database, as desktops that open a conduit for each: 255 is a multiple of
    // three, so each id comes round on the same call with the same answer.
    constexpr std::size_t kOpenings = 100;
    SSessionRecording recording;
    {
        CSocketStream socket(listener.Accept(5s));
        CRecordingStream recorded(socket);
        CSerialTransport transport(recorded, 5s);
        transport.Open();
        CDlpSession session(transport);
        session.ReadSysInfo();
        for (std::size_t i = 0; i < kOpenings; ++i) {
            session.OpenConduit();
            session.CloseDb(session.OpenDb("MemoDB", DlpOpenMode::kRead));
        }
        session.EndOfSync();
        recording = std::move(recorded.m_recording);
    }
    handheld.get();
    const SDecodedSession session = CSessionDecoder(recording).Decode();
    EXPECT_EQ(session.m_problems, std::vector<std::string>());
    EXPECT_EQ(CountDlp(session, "CloseDB", false), kOpenings);
    EXPECT_EQ(CountDlp(session, "CloseDB", true), kOpenings);
    EXPECT_EQ(CountDlp(session, "OpenConduit", false), kOpenings);
    EXPECT_EQ(CountDlp(session, "OpenConduit", true), kOpenings);
}

// A request left without its answer, or an answer to no request, is not "all decoded".
TEST(DecodeTest, RequestsAndResponsesThatDoNotPairAreProblems) {
    SSessionRecording recording;
    const auto netSync = [](std::uint8_t xid, std::vector<std::uint8_t> message) {
        std::vector<std::uint8_t> packet = {0x01, xid, 0,
                                            0,    0,   static_cast<std::uint8_t>(message.size())};
        packet.insert(packet.end(), message.begin(), message.end());
        return packet;
    };
    // The opening exchange's packets are not DLP; their content does not matter here.
    for (int i = 0; i < 3; ++i) {
        recording.m_chunks.push_back({true, netSync(0xff, {0})});
    }
    recording.m_chunks.push_back({false, netSync(1, {0})});
    recording.m_chunks.push_back({false, netSync(2, {0})});
    recording.m_chunks.push_back({false, netSync(3, {0x2e, 0x00})});            // OpenConduit
    recording.m_chunks.push_back({false, netSync(4, {0x2e, 0x00})});            // again, unanswered
    recording.m_chunks.push_back({true, netSync(4, {0xae, 0x00, 0x00, 0x00})}); // its answer
    recording.m_chunks.push_back({true, netSync(5, {0xae, 0x00, 0x00, 0x00})}); // answers nothing
    const SDecodedSession session = CSessionDecoder(recording).Decode();
    ASSERT_EQ(session.m_problems.size(), 2u) << ::testing::PrintToString(session.m_problems);
    EXPECT_NE(session.m_problems[0].find("OpenConduit request"), std::string::npos);
    EXPECT_NE(session.m_problems[1].find("OpenConduit response"), std::string::npos);
}

} // namespace
