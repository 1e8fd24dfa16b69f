#include <gtest/gtest.h>
#include <thread>

#include "handheld/dlp/CDlpSession.h"
#include "handheld/dlp/CHandheldConnection.h"
#include "handheld/dlp/CNetSyncHandheldTransport.h"
#include "handheld/dlp/DlpCalls.h"
#include "handheld/dlp/DlpMessage.h"

namespace {

// The simulated handheld's side of NetSync opens with the desktop's side and carries requests
// and responses both ways.
TEST(NetSyncHandheldTransportTest, TalksToTheDesktopSide) {
    CListeningSocket listener("127.0.0.1", 0);
    std::thread handheld([port = listener.Port()] {
        CSocketStream stream(CSocketStream::Connect("127.0.0.1", port, std::chrono::seconds(5)));
        CNetSyncHandheldTransport transport(stream, std::chrono::seconds(5));
        transport.Open();
        for (int call = 0; call < 2; ++call) {
            const SDlpRequest request = SDlpRequest::Decode(transport.Receive());
            SDlpResponse response;
            response.m_bCommand = request.m_bCommand;
            if (request.m_bCommand == DlpCommand::kVfsVolumeGetLabel) {
                response.m_args.push_back({DlpArg::kFirst, {'C', 'A', 'R', 'D', 0}});
            }
            transport.Send(response.Encode());
        }
    });
    {
        CHandheldConnection connection(listener, EConnectionForm::NetSync, std::chrono::seconds(5),
                                       std::chrono::seconds(5));
        CDlpSession session(connection.Transport());
        EXPECT_EQ(session.VolumeLabel(1), "CARD");
        session.EndOfSync();
    }
    handheld.join();
}

} // namespace
