#include <future>
#include <gtest/gtest.h>
#include <string>
#include <sys/socket.h>

#include "handheld/device/CHandheldDevice.h"
#include "handheld/device/CStockContent.h"
#include "handheld/dlpserver/CDeviceDlpServer.h"
#include "handheld/pdb/PalmDatabaseFile.h"
#include "hotsync/dlp/CDlpProtocolError.h"
#include "hotsync/dlp/CDlpSession.h"
#include "hotsync/dlp/CSocketStream.h"
#include "hotsync/dlp/DlpCalls.h"
#include "hotsync/dlp/HandheldSideTransport.h"
#include "hotsync/usb/CPalmUsbRequests.h"
#include "hotsync/usb/CUsbHandheldConnection.h"
#include "palm/PalmDate.h"
#include "tests/dlp/FakeUsbBus.h"
#include "tests/dlp/RecordingScripts.h"
#include "tests/support/TempDir.h"

namespace {

using namespace std::chrono_literals;
using R = CPalmUsbRequests;

// The vendor requests a handheld of each form hears: the extended information answered, or
// refused and the older one asked, with its bytes-available request and, at the end, the close
// notification.
std::vector<std::uint8_t> ExpectedRequests(EConnectionForm form) {
    if (form == EConnectionForm::NetSync) {
        return {R::kExtConnectionInfo};
    }
    return {R::kExtConnectionInfo, R::kConnectionInfo, R::kBytesAvailable, R::kCloseNotification};
}

// The USB recordings, and recordings of the serial form through a model that speaks it on USB
// (the older handhelds do; no USB recording of one exists).
class UsbReplayTest : public testing::TestWithParam<const char*> {};

// Over the fake device's bulk endpoints, found by its vendor requests, the desktop carrying out
// the recording's calls writes exactly the recorded bytes.
TEST_P(UsbReplayTest, DesktopWritesTheRecordedBytesOnTheHotSyncEndpoints) {
    const SReplayCase& replay = RecordedSession(GetParam());
    const SSessionRecording recording = SSessionRecording::Load(RecordedSessionPath(GetParam()));
    CRecordingPipes pipes(recording);
    SFakeUsbHandheld handheld = FakeHandheldOfForm(recording.Form(), pipes);
    CFakeUsbBus bus;
    bus.Attach(handheld);
    try {
        CUsbHandheldConnection connection(bus, 5s, 5s);
        EXPECT_EQ(connection.Form(), recording.Form());
        CDlpSession session(connection.Transport());
        RunRecordedDesktop(session, replay);
    } catch (const std::exception& error) {
        ADD_FAILURE() << error.what();
    }
    EXPECT_EQ(pipes.Failure(), "");
    EXPECT_EQ(handheld.m_requests, ExpectedRequests(recording.Form()));
}

// Only recordings this desktop replays byte for byte: read-db-test reads an absent sort block
// this desktop leaves out (ReplayTest replays it message by message).
INSTANTIATE_TEST_SUITE_P(Recordings, UsbReplayTest,
                         testing::Values("write-db-test.usb.json", "no-op-test.serial-net.json",
                                         "device-info-test.serial-net.json",
                                         "create-delete-db-test.serial-net.json",
                                         "list-db-test.serial-net.json"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return ReplayCaseName(RecordedSession(info.param));
                         });

// Two ends of a connection in this process: the fake device's pipes and the simulated
// handheld's.
struct SPipePair {
    SPipePair() {
        int fds[2] = {-1, -1};
        EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
        m_desktop = std::make_unique<CSocketStream>(fds[0]);
        m_handheld = std::make_unique<CSocketStream>(fds[1]);
    }
    std::unique_ptr<CSocketStream> m_desktop;
    std::unique_ptr<CSocketStream> m_handheld;
};

class UsbSimulatedHandheldTest : public testing::TestWithParam<EConnectionForm> {};

// The desktop's DLP session runs over USB unchanged: the simulated handheld, speaking the
// form's handheld side on the far end of the fake device's pipes, lists, gives and takes
// databases.
TEST_P(UsbSimulatedHandheldTest, ASessionListsReadsAndWritesDatabases) {
    CTempDir dir;
    const CHandheldDevice device = CHandheldDevice::Create(dir.File("palm"), CDeviceSettings());
    CStockContent(PalmDateNow()).Fill(device);
    SPipePair pipes;
    auto served = std::async(std::launch::async, [&] {
        // Closed as the handheld is done, which the desktop hears as its hanging up.
        const std::unique_ptr<CSocketStream> stream = std::move(pipes.m_handheld);
        try {
            const auto transport = MakeHandheldSideTransport(GetParam(), *stream, 5s);
            transport->Open();
            CDeviceDlpServer(device).Serve(*transport);
            return std::string();
        } catch (const CDlpProtocolError& error) {
            return std::string(error.what());
        }
    });
    SFakeUsbHandheld handheld = FakeHandheldOfForm(GetParam(), *pipes.m_desktop);
    CFakeUsbBus bus;
    bus.Attach(handheld);
    CPalmDatabase sent;
    sent.m_strName = "Sent Over USB";
    sent.m_dwType = 0x44415441;
    sent.m_dwCreator = 0x4f56524e;
    sent.m_records.push_back(CPalmRecord{0, 0x123, {'u', 's', 'b'}});
    {
        CUsbHandheldConnection connection(bus, 5s, 5s);
        CDlpSession session(connection.Transport());
        session.ReadSysInfo();
        session.ReadUserInfo();
        const std::vector<SDlpDatabaseInfo> listed = session.ListDatabases(DlpListFlags::kRam);
        const auto ram = device.Ram().List();
        EXPECT_EQ(listed.size(), static_cast<std::size_t>(
                                     std::count_if(ram.begin(), ram.end(), [](const auto& info) {
                                         return !info.IsReadOnly();
                                     })));
        const auto memos = std::find_if(listed.begin(), listed.end(), [](const auto& info) {
            return info.m_strName == "MemoDB";
        });
        ASSERT_NE(memos, listed.end());
        EXPECT_EQ(session.ReadDatabase(*memos).m_records.size(),
                  device.Ram().Load("MemoDB")->m_records.size());
        session.OpenConduit();
        session.WriteDatabase(sent);
        session.EndOfSync();
    }
    EXPECT_EQ(served.get(), "");
    const std::optional<CPalmDatabase> received = device.Ram().Load("Sent Over USB");
    ASSERT_TRUE(received);
    ASSERT_EQ(received->m_records.size(), 1u);
    EXPECT_EQ(received->m_records[0].m_data, sent.m_records[0].m_data);
    EXPECT_EQ(handheld.m_requests, ExpectedRequests(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(ConnectionForms, UsbSimulatedHandheldTest,
                         testing::Values(EConnectionForm::NetSync, EConnectionForm::Serial),
                         [](const testing::TestParamInfo<EConnectionForm>& info) {
                             return info.param == EConnectionForm::Serial ? "Serial" : "NetSync";
                         });

// A handheld taken off its cable in the middle of a sync ends the session with that said.
TEST(UsbDropTest, AHandheldThatLeavesTheBusEndsTheSessionSayingSo) {
    const SSessionRecording recording =
        SSessionRecording::Load(RecordedSessionPath("write-db-test.usb.json"));
    CRecordingPipes pipes(recording);
    SFakeUsbHandheld handheld = FakeHandheldOfForm(EConnectionForm::NetSync, pipes);
    handheld.m_transfersBeforeLeaving = 40;
    CFakeUsbBus bus;
    bus.Attach(handheld);
    CUsbHandheldConnection connection(bus, 5s, 5s);
    CDlpSession session(connection.Transport());
    try {
        RunRecordedDesktop(session, RecordedSession("write-db-test.usb.json"));
        ADD_FAILURE() << "the session went on without the handheld";
    } catch (const CDlpProtocolError& error) {
        EXPECT_NE(std::string(error.what()).find("left the USB bus"), std::string::npos)
            << error.what();
    }
}

// A handheld that goes quiet ends the wait for its answer within the timeout.
TEST(UsbDropTest, AHandheldThatFallsSilentTimesOut) {
    SPipePair pipes; // nothing is ever written at the handheld's end
    SFakeUsbHandheld handheld = FakeHandheldOfForm(EConnectionForm::NetSync, *pipes.m_desktop);
    CFakeUsbBus bus;
    bus.Attach(handheld);
    EXPECT_THROW(CUsbHandheldConnection(bus, 5s, 200ms), CDlpTimeout);
}

} // namespace
