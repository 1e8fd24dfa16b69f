#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <set>
#include <thread>

#include "handheld/device/CHandheldDevice.h"
#include "handheld/dlpserver/CDeviceDlpServer.h"
#include "hotsync/dlp/CDlpProtocolError.h"
#include "hotsync/dlp/CDlpSession.h"
#include "hotsync/dlp/CHandheldConnection.h"
#include "hotsync/dlp/CMemoryStream.h"
#include "hotsync/dlp/CSerialTransport.h"
#include "hotsync/dlp/CSessionDecoder.h"
#include "hotsync/dlp/CmpMessage.h"
#include "hotsync/dlp/DlpCalls.h"
#include "hotsync/dlp/DlpMessage.h"
#include "hotsync/dlp/HandheldSideTransport.h"
#include "hotsync/dlp/SlpPacket.h"
#include "tests/dlp/RecordingStream.h"
#include "tests/support/TempDir.h"

namespace {

using namespace std::chrono_literals;
using Answer = std::function<SDlpResponse(const SDlpRequest&)>;

// The handheld's side of a connection form answering each request until the end of sync, while
// the desktop's session runs the given calls; what the desktop read and wrote.
// In the serial form the handheld's wakeup offers offeredBaud.
SSessionRecording RunAgainstHandheld(EConnectionForm form, const Answer& answer,
                                     const std::function<void(CDlpSession&)>& calls,
                                     std::uint32_t offeredBaud = 115200) {
    CListeningSocket listener("127.0.0.1", 0);
    std::thread handheld([&, port = listener.Port()] {
        CSocketStream stream(CSocketStream::Connect("127.0.0.1", port, 5s));
        const auto transport = MakeHandheldSideTransport(form, stream, 5s, offeredBaud);
        transport->Open();
        for (;;) {
            const SDlpRequest request = SDlpRequest::Decode(transport->Receive());
            SDlpResponse response = answer(request);
            response.m_bCommand = request.m_bCommand;
            transport->Send(response.Encode());
            if (request.m_bCommand == DlpCommand::kEndOfSync) {
                transport->Close();
                return;
            }
        }
    });
    CSocketStream socket(listener.Accept(5s));
    CRecordingStream desktop(socket);
    {
        const auto transport = MakeTransport(form, desktop, 5s);
        transport->Open();
        CDlpSession session(*transport);
        calls(session);
        session.EndOfSync();
    }
    handheld.join();
    return std::move(desktop.m_recording);
}

// The most bytes of a message one PADP data fragment in a serial byte stream carries.
std::size_t LongestDataFragment(const std::vector<std::uint8_t>& bytes) {
    CMemoryStream stream(bytes);
    CStreamReader reader(stream, 0ms);
    std::size_t longest = 0;
    while (reader.InputWaiting()) {
        const SSlpPacket packet = SSlpPacket::Read(reader);
        if (packet.m_bType == SSlpPacket::kTypePadp) {
            const SPadpFragment fragment = SPadpFragment::Decode(packet.m_body);
            if (fragment.m_bType == SPadpFragment::kData) {
                longest = std::max(longest, fragment.m_data.size());
            }
        }
    }
    return longest;
}

class HandheldSideTransportTest : public ::testing::TestWithParam<EConnectionForm> {};

TEST_P(HandheldSideTransportTest, CarriesRequestsAndResponsesBothWays) {
    RunAgainstHandheld(
        GetParam(),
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
TEST_P(HandheldSideTransportTest, DatabaseListingAsksUntilTheLastBatch) {
    std::vector<std::uint32_t> starts;
    const SDlpCallSpec& list = *FindDlpCall(DlpCommand::kReadDbList);
    RunAgainstHandheld(
        GetParam(),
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

INSTANTIATE_TEST_SUITE_P(ConnectionForms, HandheldSideTransportTest,
                         ::testing::Values(EConnectionForm::NetSync, EConnectionForm::Serial),
                         [](const ::testing::TestParamInfo<EConnectionForm>& info) {
                             return info.param == EConnectionForm::Serial ? "Serial" : "NetSync";
                         });

// The handheld's side writes what the recorded handhelds write: a loopback check, the wakeup,
// then after the init long sizes in 1 KB fragments and acknowledgements that repeat the flags of
// the fragment acknowledged. Its session decodes as cleanly as theirs.
TEST(SerialHandheldSideTest, WritesFragmentsAndAcknowledgementsAsRecordedHandhelds) {
    CTempDir dir;
    CDeviceSettings settings;
    settings.m_strUserName = "Jane";
    const CHandheldDevice device = CHandheldDevice::Create(dir.File("palm"), settings);
    CDeviceDlpServer server(device);
    const std::vector<std::uint8_t> big(3000, 0x5a);
    const SSessionRecording recording = RunAgainstHandheld(
        EConnectionForm::Serial, [&](const SDlpRequest& request) { return server.Answer(request); },
        [&](CDlpSession& session) {
            CPalmDatabase db;
            db.m_strName = "Big";
            db.m_dwType = 0x44415441;
            const std::uint8_t handle = session.CreateDb(db);
            const std::uint32_t id = session.WriteRecord(handle, CPalmRecord{0, 0, big});
            EXPECT_EQ(session.ReadRecordById(handle, id).m_data, big);
            session.CloseDb(handle);
        });
    EXPECT_TRUE(CSessionDecoder(recording).Decode().m_problems.empty());

    CMemoryStream stream(recording.Stream(true));
    CStreamReader reader(stream, 0ms);
    EXPECT_EQ(SSlpPacket::Read(reader).m_bType, SSlpPacket::kTypeLoopback);
    const SSlpPacket wakeup = SSlpPacket::Read(reader);
    EXPECT_EQ(SCmpMessage::Decode(SPadpFragment::Decode(wakeup.m_body).m_data).m_bType,
              SCmpMessage::kWakeup);
    EXPECT_EQ(SPadpFragment::Decode(SSlpPacket::Read(reader).m_body).m_bFlags,
              SPadpFragment::kFirst | SPadpFragment::kLast); // the init's acknowledgement
    std::set<std::uint8_t> ackFlags;
    std::size_t longestData = 0;
    while (!stream.AtEnd() || reader.InputWaiting()) {
        const SPadpFragment fragment = SPadpFragment::Decode(SSlpPacket::Read(reader).m_body);
        EXPECT_NE(fragment.m_bFlags & SPadpFragment::kLongSize, 0);
        if (fragment.m_bType == SPadpFragment::kAck) {
            ackFlags.insert(fragment.m_bFlags);
        } else {
            longestData = std::max(longestData, fragment.m_data.size());
        }
    }
    // The desktop's 3000 bytes came in fragments of 1 KB: first, middle and last.
    EXPECT_EQ(ackFlags, (std::set<std::uint8_t>{0x90, 0x10, 0x50, 0xd0}));
    EXPECT_EQ(longestData, 1024u);
    EXPECT_EQ(LongestDataFragment(recording.Stream(false)), 1024u);
}

// The desktop's init names the fastest rate the handheld's wakeup offers: a slower line is not
// asked for more than it carries (the handheld would end the session), a faster one is used.
TEST(SerialDesktopSideTest, InitNamesTheFastestRateTheWakeupOffers) {
    for (const std::uint32_t offered : {9600u, 57600u, 115200u, 230400u}) {
        const SSessionRecording recording = RunAgainstHandheld(
            EConnectionForm::Serial, [](const SDlpRequest&) { return SDlpResponse(); },
            [](CDlpSession& session) { session.OpenConduit(); }, offered);
        CMemoryStream stream(recording.Stream(false));
        CPadpLink link(stream, 0ms, SPadpStyle{}, "the desktop");
        const SCmpMessage init = SCmpMessage::Decode(link.Receive().second);
        EXPECT_EQ(init.m_dwBaudRate, offered);
        EXPECT_EQ(init.m_bFlags, SCmpMessage::kChangeBaud | SCmpMessage::kLongPackets);
    }
}

// An older handheld, which offers neither long sizes nor a rate, is not told of them and gets
// fragments of 512 bytes.
TEST(SerialDesktopSideTest, AnOlderHandheldGetsWhatItOffers) {
    SCmpMessage wakeup;
    wakeup.m_bType = SCmpMessage::kWakeup;
    EXPECT_EQ(CSerialTransport::InitFor(wakeup).m_bFlags, 0);
    EXPECT_EQ(CSerialTransport::InitFor(wakeup).m_dwBaudRate, 0u);
    CListeningSocket listener("127.0.0.1", 0);
    std::vector<std::uint8_t> received;
    std::thread handheld([&, port = listener.Port()] {
        CSocketStream socket(CSocketStream::Connect("127.0.0.1", port, 5s));
        CRecordingStream stream(socket);
        CPadpLink link(stream, 5s, SPadpStyle{1024, false, true}, "the desktop");
        link.Expect(SExpectedXid::Only(0xff));
        link.Send(0xff, wakeup.Encode());
        EXPECT_EQ(SCmpMessage::Decode(link.Receive().second).m_bFlags, 0);
        link.Expect(SExpectedXid::AnyBut(0xff));
        link.Receive();
        received = stream.m_recording.Stream(true);
    });
    CSocketStream socket(listener.Accept(5s));
    CSerialTransport desktop(socket, 5s);
    desktop.Open();
    desktop.Send(std::vector<std::uint8_t>(3000, 0x33));
    handheld.join();
    EXPECT_EQ(LongestDataFragment(received), 512u);
}

// A desktop that does its part of a serial HotSync up to a point, then falls silent with the
// connection open; what the handheld's side threw.
std::string HandheldAgainst(const std::function<void(IByteStream&)>& desktopPart,
                            const std::function<void(ITransport&)>& handheldPart) {
    CListeningSocket listener("127.0.0.1", 0);
    std::promise<void> handheldDone;
    std::thread desktop([&] {
        CSocketStream stream(listener.Accept(5s));
        desktopPart(stream);
        handheldDone.get_future().wait();
    });
    std::string thrown;
    try {
        CSocketStream stream(CSocketStream::Connect("127.0.0.1", listener.Port(), 5s));
        const auto transport = MakeHandheldSideTransport(EConnectionForm::Serial, stream, 50ms);
        transport->Open();
        handheldPart(*transport);
    } catch (const CDlpTimeout& timeout) {
        thrown = std::string("timeout: ") + timeout.what();
    } catch (const CDlpProtocolError& error) {
        thrown = std::string("error: ") + error.what();
    }
    handheldDone.set_value();
    desktop.join();
    return thrown;
}

void AnswerWakeup(IByteStream& stream, const SCmpMessage& answer) {
    CPadpLink link(stream, 5s, SPadpStyle{}, "the handheld");
    const std::uint8_t xid = link.Receive().first;
    link.Send(xid, answer.Encode());
}

TEST(SerialHandheldSideTest, ADesktopThatStopsAnsweringOrRefusesEndsTheSession) {
    SCmpMessage abort;
    abort.m_bType = SCmpMessage::kAbort;
    SCmpMessage tooFast;
    tooFast.m_bFlags = SCmpMessage::kChangeBaud;
    tooFast.m_dwBaudRate = 230400;
    const std::uint8_t readSysInfo[] = {DlpCommand::kReadSysInfo, 0};
    struct SCase {
        const char* what;
        std::function<void(IByteStream&)> desktop;
        std::function<void(ITransport&)> handheld;
        const char* thrown;
    };
    const auto nothingMore = [](ITransport&) {};
    const auto answerOneRequest = [](ITransport& transport) {
        SDlpResponse response;
        response.m_bCommand = SDlpRequest::Decode(transport.Receive()).m_bCommand;
        transport.Send(response.Encode());
    };
    const std::vector<SCase> cases = {
        {"silent", [](IByteStream&) {}, nothingMore,
         "timeout: the desktop did not acknowledge transaction 255 after 3 attempts"},
        {"no init",
         [](IByteStream& stream) { CPadpLink(stream, 5s, SPadpStyle{}, "the handheld").Receive(); },
         nothingMore, "timeout: "},
        {"abort", [&](IByteStream& stream) { AnswerWakeup(stream, abort); }, nothingMore,
         "error: the desktop answered the CMP wakeup with message type 3"},
        {"too fast", [&](IByteStream& stream) { AnswerWakeup(stream, tooFast); }, nothingMore,
         "error: the desktop's CMP init names 230400 baud"},
        {"no request", [](IByteStream& stream) { CSerialTransport(stream, 5s).Open(); },
         [](ITransport& transport) { transport.Receive(); },
         "timeout: the desktop did not answer within 50 ms"},
        {"response not acknowledged",
         [&](IByteStream& stream) {
             CSerialTransport desktop(stream, 5s);
             desktop.Open();
             desktop.Send(readSysInfo);
         },
         answerOneRequest, "timeout: the desktop did not acknowledge transaction 1 "},
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(HandheldAgainst(c.desktop, c.handheld).rfind(c.thrown, 0), 0u) << c.what;
    }
}

} // namespace
