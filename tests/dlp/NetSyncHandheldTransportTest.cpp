#include <functional>
#include <gtest/gtest.h>
#include <thread>

#include "handheld/dlp/CDlpSession.h"
#include "handheld/dlp/CHandheldConnection.h"
#include "handheld/dlp/CNetSyncHandheldTransport.h"
#include "handheld/dlp/DlpCalls.h"
#include "handheld/dlp/DlpMessage.h"

namespace {

using Answer = std::function<SDlpResponse(const SDlpRequest&)>;

// A handheld on the handheld's side of NetSync answering each request until the end of sync,
// while the desktop's session runs the given calls.
void RunAgainstHandheld(const Answer& answer, const std::function<void(CDlpSession&)>& calls) {
    CListeningSocket listener("127.0.0.1", 0);
    std::thread handheld([&, port = listener.Port()] {
        CSocketStream stream(CSocketStream::Connect("127.0.0.1", port, std::chrono::seconds(5)));
        CNetSyncHandheldTransport transport(stream, std::chrono::seconds(5));
        transport.Open();
        for (;;) {
            const SDlpRequest request = SDlpRequest::Decode(transport.Receive());
            SDlpResponse response = answer(request);
            response.m_bCommand = request.m_bCommand;
            transport.Send(response.Encode());
            if (request.m_bCommand == DlpCommand::kEndOfSync) {
                return;
            }
        }
    });
    {
        CHandheldConnection connection(listener, EConnectionForm::NetSync, std::chrono::seconds(5),
                                       std::chrono::seconds(5));
        CDlpSession session(connection.Transport());
        calls(session);
        session.EndOfSync();
    }
    handheld.join();
}

TEST(NetSyncHandheldTransportTest, CarriesRequestsAndResponsesBothWays) {
    RunAgainstHandheld(
        [](const SDlpRequest& request) {
            SDlpResponse response;
            if (request.m_bCommand == DlpCommand::kVfsVolumeGetLabel) {
                response.m_args.push_back({DlpArg::kFirst, {'C', 'A', 'R', 'D', 0}});
            }
            return response;
        },
        [](CDlpSession& session) { EXPECT_EQ(session.VolumeLabel(1), "CARD"); });
}

// Databases come in batches; each request starts after the last one listed, until the handheld
// has no more.
TEST(NetSyncHandheldTransportTest, DatabaseListingAsksUntilTheLastBatch) {
    std::vector<std::uint32_t> starts;
    const SDlpCallSpec& list = *FindDlpCall(DlpCommand::kReadDbList);
    RunAgainstHandheld(
        [&](const SDlpRequest& request) {
            SDlpResponse response;
            if (request.m_bCommand != DlpCommand::kReadDbList) {
                return response;
            }
            std::size_t consumed = 0;
            const std::uint32_t start = DecodeDlpFields(list.RequestArg(DlpArg::kFirst)->m_fields,
                                                        request.m_args.at(0).m_data, consumed)
                                            .Number("startIndex");
            starts.push_back(start);
            if (start > 3) {
                response.m_wError = DlpError::kNotFound;
                return response;
            }
            SDlpValue databases;
            databases.m_name = "databases";
            for (std::uint32_t index = start; index < start + 2; ++index) {
                CDlpFields entry;
                entry.SetNumber("index", index).SetText("name", "db" + std::to_string(index));
                databases.m_entries.push_back(entry);
            }
            CDlpFields fields;
            fields.SetNumber("flags", 0x80);
            fields.m_values.push_back(databases);
            response.m_args.push_back(
                {DlpArg::kFirst,
                 EncodeDlpFields(list.ResponseArg(DlpArg::kFirst)->m_fields, fields)});
            return response;
        },
        [](CDlpSession& session) {
            const auto all = session.ListDatabases(DlpListFlags::kRam);
            ASSERT_EQ(all.size(), 4u);
            EXPECT_EQ(all[3].m_strName, "db3");
        });
    EXPECT_EQ(starts, (std::vector<std::uint32_t>{0, 2, 4}));
}

} // namespace
