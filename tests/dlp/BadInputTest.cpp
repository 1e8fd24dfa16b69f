#include <chrono>
#include <gtest/gtest.h>

#include "hotsync/dlp/CDlpProtocolError.h"
#include "hotsync/dlp/CHandheldConnection.h"
#include "hotsync/dlp/CMemoryStream.h"
#include "hotsync/dlp/CSerialTransport.h"
#include "hotsync/dlp/CSessionDecoder.h"
#include "hotsync/dlp/CSocketStream.h"
#include "hotsync/dlp/CStreamReader.h"
#include "hotsync/dlp/DlpCalls.h"
#include "hotsync/dlp/DlpMessage.h"
#include "hotsync/dlp/NetSyncPacket.h"
#include "hotsync/dlp/SlpPacket.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

SSlpPacket ReadSlp(const Bytes& bytes) {
    CMemoryStream stream(bytes);
    CStreamReader reader(stream, std::chrono::milliseconds(0));
    return SSlpPacket::Read(reader);
}

// A recorded acknowledgement: BE EF ED, sockets 3/3, type 2, size 4, xid FF, checksum A5.
const Bytes kAck = {0xbe, 0xef, 0xed, 0x03, 0x03, 0x02, 0x00, 0x04,
                    0xff, 0xa5, 0x02, 0xc0, 0x00, 0x0a, 0x1a, 0x85};

TEST(BadInputTest, SlpPacketsWithDamageAreRefused) {
    EXPECT_EQ(ReadSlp(kAck).Encode(), kAck);
    const struct {
        const char* m_what;
        std::size_t m_byte;
    } cases[] = {{"signature", 0}, {"header checksum", 9}, {"CRC", 15}, {"body", 12}};
    for (const auto& c : cases) {
        Bytes damaged = kAck;
        damaged[c.m_byte] ^= 0x01;
        EXPECT_THROW(ReadSlp(damaged), CDlpProtocolError) << c.m_what;
    }
    EXPECT_THROW(ReadSlp(Bytes(kAck.begin(), kAck.end() - 1)), CDlpProtocolError);
}

TEST(BadInputTest, DlpLengthsBeyondTheMessageAreRefused) {
    const Bytes cases[] = {
        {0x10},                         // no argument count
        {0x12, 0x01, 0x20, 0x04, 0x00}, // argument of 4 bytes, 1 present
        {0x12, 0x02, 0x20, 0x00},       // two arguments announced, one present
        {0x12, 0x00, 0x00},             // a byte after the last argument
        {0x12, 0x01, 0xa0, 0x00, 0xff}, // 16-bit size cut short
    };
    for (const Bytes& message : cases) {
        EXPECT_THROW(SDlpRequest::Decode(message), CDlpProtocolError);
    }
    EXPECT_THROW(SDlpResponse::Decode(Bytes{0x12, 0x00, 0x00, 0x00}), CDlpProtocolError);
}

TEST(BadInputTest, ArgumentsOfEverySizeRoundTrip) {
    for (const std::size_t size : {0u, 255u, 256u, 65535u, 65536u}) {
        SDlpResponse response;
        response.m_bCommand = 0x20;
        response.m_args.push_back({0x20, Bytes(size, 0x5a)});
        const SDlpResponse again = SDlpResponse::Decode(response.Encode());
        ASSERT_EQ(again.m_args.size(), 1u);
        EXPECT_EQ(again.m_args[0].m_data.size(), size);
    }
}

TEST(BadInputTest, CountsInsideArgumentsAreChecked) {
    // ReadRecordIDList answer announcing three ids with one present.
    const Bytes ids = {0x00, 0x03, 0x00, 0x00, 0x00, 0x07};
    std::size_t consumed = 0;
    const SDlpCallSpec* call = FindDlpCall(DlpCommand::kReadRecordIdList);
    EXPECT_THROW(DecodeDlpFields(call->ResponseArg(0x20)->m_fields, ids, consumed),
                 CDlpProtocolError);
}

TEST(BadInputTest, NetSyncLengthBeyondAnyMessageIsRefusedWithoutAllocating) {
    CMemoryStream stream(Bytes{0x01, 0x01, 0xff, 0xff, 0xff, 0xff});
    CStreamReader reader(stream, std::chrono::milliseconds(0));
    EXPECT_THROW(SNetSyncPacket::Read(reader), CDlpProtocolError);
}

TEST(BadInputTest, SilentHandheldTimesOut) {
    CListeningSocket listener("127.0.0.1", 0);
    CSocketStream handheld(
        CSocketStream::Connect("127.0.0.1", listener.Port(), std::chrono::seconds(2)));
    CSocketStream desktop(listener.Accept(std::chrono::seconds(2)));
    for (const EConnectionForm form : {EConnectionForm::NetSync, EConnectionForm::Serial}) {
        EXPECT_THROW(MakeTransport(form, desktop, std::chrono::milliseconds(50))->Open(),
                     CDlpTimeout);
    }
    EXPECT_THROW(listener.Accept(std::chrono::milliseconds(20)), CDlpTimeout);
}

TEST(BadInputTest, UnacknowledgedFragmentIsSentThreeTimesThenTimesOut) {
    CListeningSocket listener("127.0.0.1", 0);
    CSocketStream handheld(
        CSocketStream::Connect("127.0.0.1", listener.Port(), std::chrono::seconds(2)));
    CSocketStream desktop(listener.Accept(std::chrono::seconds(2)));
    CSerialTransport transport(desktop, std::chrono::milliseconds(30));
    const std::uint8_t request[] = {0x10, 0x00};
    EXPECT_THROW(transport.Send(request), CDlpTimeout);
    CStreamReader reader(handheld, std::chrono::milliseconds(100));
    const SSlpPacket first = SSlpPacket::Read(reader);
    for (int again = 1; again < CPadpLink::kSendAttempts; ++again) {
        EXPECT_EQ(SSlpPacket::Read(reader).Encode(), first.Encode());
    }
    EXPECT_FALSE(reader.InputWaiting());
}

TEST(BadInputTest, DecoderReportsLeftoverBytes) {
    SSessionRecording recording;
    recording.m_chunks.push_back({true, {0x01, 0xff, 0x00, 0x00, 0x00, 0x09}});
    const SDecodedSession session = CSessionDecoder(recording).Decode();
    ASSERT_EQ(session.m_problems.size(), 1u);
    EXPECT_NE(session.m_problems[0].find("handheld stream at byte 0"), std::string::npos);
}

} // namespace
