#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <regex>
#include <set>
#include <string>

#include "hotsync/dlp/CDlpProtocolError.h"
#include "hotsync/dlp/CMemoryStream.h"
#include "hotsync/usb/CLibUsbBus.h"
#include "hotsync/usb/CPalmUsbRequests.h"
#include "hotsync/usb/CUsbError.h"
#include "hotsync/usb/CUsbHandheldConnection.h"
#include "hotsync/usb/UsbHandheldModels.h"
#include "tests/dlp/FakeUsbBus.h"
#include "tests/dlp/RecordingScripts.h"
#include "tests/support/RunCommand.h"

namespace {

using namespace std::chrono_literals;
using R = CPalmUsbRequests;
using Bytes = std::vector<std::uint8_t>;

struct SEndpointsCase {
    const char* m_name;
    std::optional<Bytes> m_ext;   // the extended information's answer; none: stalled
    std::optional<Bytes> m_older; // the older one's
    std::optional<SHotSyncEndpoints> m_expected;
    Bytes m_requests;
};

const std::vector<SEndpointsCase> kEndpointsCases = {
    {"ExtendedSameNumber",
     ExtConnectionInfo(2),
     std::nullopt,
     SHotSyncEndpoints{0x82, 0x02, false},
     {R::kExtConnectionInfo}},
    {"ExtendedCreatorInEitherByteOrder",
     Bytes{1, 0, 0, 0, 's', 'y', 'n', 'c', 3, 0, 0, 0},
     std::nullopt,
     SHotSyncEndpoints{0x83, 0x03, false},
     {R::kExtConnectionInfo}},
    {"ExtendedDifferentNumbersInOutNibbles",
     Bytes{1, 1, 0, 0, 'c', 'n', 'y', 's', 0, 0x34, 0, 0},
     std::nullopt,
     SHotSyncEndpoints{0x83, 0x04, false},
     {R::kExtConnectionInfo}},
    {"ExtendedSecondPort",
     Bytes{2, 0, 0, 0, '_', 'p', 'p', 'p', 1, 0, 0, 0, 'c', 'n', 'y', 's', 2, 0, 0, 0},
     std::nullopt,
     SHotSyncEndpoints{0x82, 0x02, false},
     {R::kExtConnectionInfo}},
    // Says two ports, holds one: the second is not read past the answer.
    {"ExtendedCountBeyondTheAnswer",
     Bytes{2, 0, 0, 0, '_', 'p', 'p', 'p', 1, 0, 0, 0, 'c', 'n'},
     std::nullopt,
     std::nullopt,
     {R::kExtConnectionInfo, R::kConnectionInfo}},
    {"ExtendedEndpointZeroIsNoPort",
     Bytes{1, 0, 0, 0, 'c', 'n', 'y', 's', 0, 0, 0, 0},
     std::nullopt,
     std::nullopt,
     {R::kExtConnectionInfo, R::kConnectionInfo}},
    {"OlderWhenTheExtendedIsStalled",
     std::nullopt,
     Bytes{2, 0, 0x03, 1, 0x02, 2},
     SHotSyncEndpoints{0x82, 0x02, true},
     {R::kExtConnectionInfo, R::kConnectionInfo, R::kBytesAvailable}},
    {"OlderWhenTheExtendedNamesNoHotSync",
     Bytes{1, 0, 0, 0, '_', 'p', 'p', 'p', 1, 0, 0, 0},
     OlderConnectionInfo(1),
     SHotSyncEndpoints{0x81, 0x01, true},
     {R::kExtConnectionInfo, R::kConnectionInfo, R::kBytesAvailable}},
    {"OlderCountBeyondTheAnswer",
     std::nullopt,
     Bytes{0xff, 0xff, 0x03, 1},
     std::nullopt,
     {R::kExtConnectionInfo, R::kConnectionInfo}},
    {"BothStalled",
     std::nullopt,
     std::nullopt,
     std::nullopt,
     {R::kExtConnectionInfo, R::kConnectionInfo}},
};

class PalmUsbRequestsTest : public testing::TestWithParam<SEndpointsCase> {};

// The HotSync endpoints come from the first answer that names a HotSync port within its bytes.
TEST_P(PalmUsbRequestsTest, HotSyncEndpointsComeFromTheAnswers) {
    const SEndpointsCase& c = GetParam();
    SFakeUsbHandheld handheld;
    if (c.m_ext) {
        handheld.m_answers[R::kExtConnectionInfo] = *c.m_ext;
    }
    if (c.m_older) {
        handheld.m_answers[R::kConnectionInfo] = *c.m_older;
    }
    CFakeUsbBus bus;
    bus.Attach(handheld);
    const std::unique_ptr<IUsbDevice> device = bus.Open(handheld.m_id);
    CPalmUsbRequests requests(*device);
    if (c.m_expected) {
        EXPECT_EQ(requests.HotSyncEndpoints(), *c.m_expected);
    } else {
        EXPECT_THROW(requests.HotSyncEndpoints(), CUsbError);
    }
    EXPECT_EQ(handheld.m_requests, c.m_requests);
}

INSTANTIATE_TEST_SUITE_P(Answers, PalmUsbRequestsTest, testing::ValuesIn(kEndpointsCases),
                         [](const testing::TestParamInfo<SEndpointsCase>& info) {
                             return info.param.m_name;
                         });

// The recorded Clié alone on a fake bus, its pipes playing its recorded session.
struct SRecordedClie {
    SRecordedClie() { m_bus.Attach(m_handheld); }

    SSessionRecording m_recording =
        SSessionRecording::Load(RecordedSessionPath("read-db-test.usb.json"));
    CRecordingPipes m_pipes{m_recording};
    SFakeUsbHandheld m_handheld = FakeHandheldOfForm(EConnectionForm::NetSync, m_pipes);
    CFakeUsbBus m_bus;
};

// A handheld plugged in while the desktop waits is taken once it appears; other devices on the
// bus are not touched.
TEST(UsbHandheldConnectionTest, AHandheldThatAppearsDuringTheWaitIsTaken) {
    SRecordedClie clie;
    clie.m_handheld.m_arrivesAfterWaits = 3;
    SFakeUsbHandheld keyboard;
    keyboard.m_id = {0x046d, 0xc31c, 1, 2};
    clie.m_bus.Attach(keyboard);
    const CUsbHandheldConnection connection(clie.m_bus, 5s, 5s);
    EXPECT_EQ(clie.m_bus.Waits(), 3);
    EXPECT_EQ(keyboard.m_opens, 0);
    EXPECT_EQ(std::string(connection.Model().m_szName), "Sony Clié, Palm OS 4.0");
    EXPECT_EQ(connection.Form(), EConnectionForm::NetSync);
}

// A handheld the udev rule has not let in yet is tried again until the wait is over.
TEST(UsbHandheldConnectionTest, AHandheldRefusedAtFirstIsTriedAgain) {
    SRecordedClie clie;
    clie.m_handheld.m_accessDenials = 2;
    const CUsbHandheldConnection connection(clie.m_bus, 5s, 5s);
    EXPECT_EQ(clie.m_handheld.m_opens, 1);
    EXPECT_EQ(clie.m_bus.Waits(), 2);
}

// The handheld speaks first, so a model listed with the other form is still understood.
TEST(UsbHandheldConnectionTest, TheFirstByteDecidesTheForm) {
    SRecordedClie clie;
    clie.m_handheld.m_id = {0x082d, 0x0100, 1, 7}; // a Visor, listed as serial
    const CUsbHandheldConnection connection(clie.m_bus, 5s, 5s);
    EXPECT_EQ(connection.Model().m_form, EConnectionForm::Serial);
    EXPECT_EQ(connection.Form(), EConnectionForm::NetSync);
}

struct SFailureCase {
    const char* m_name;
    std::function<void(SFakeUsbHandheld&)> m_setUp;
    const char* m_message;
    Bytes m_handheldSends; // in place of the recording's opening, when given
};

const std::vector<SFailureCase> kFailureCases = {
    {"NoKnownHandheld",
     [](SFakeUsbHandheld& h) {
         h.m_id = {0x046d, 0xc31c, 1, 2};
     },
     "no handheld appeared on USB within 300 ms",
     {}},
    {"AccessAlwaysDenied",
     [](SFakeUsbHandheld& h) { h.m_accessDenials = -1; },
     "the USB handheld could not be opened: Sony Clié, Palm OS 4.0 (054c:0066 on bus 1, "
     "address 5): access denied",
     {}},
    {"NoHotSyncPort",
     [](SFakeUsbHandheld& h) { h.m_answers.clear(); },
     "names no HotSync port",
     {}},
    {"NeitherFraming", [](SFakeUsbHandheld&) {},
     "first byte 0x47 begins neither a NetSync nor a serial (SLP) packet",
     Bytes{'G', 'E', 'T', ' '}},
};

class UsbHandheldFailureTest : public testing::TestWithParam<SFailureCase> {};

TEST_P(UsbHandheldFailureTest, TheWaitEndsSayingWhy) {
    SRecordedClie clie;
    CMemoryStream other(GetParam().m_handheldSends);
    if (!GetParam().m_handheldSends.empty()) {
        clie.m_handheld.m_pPipes = &other;
    }
    GetParam().m_setUp(clie.m_handheld);
    try {
        CUsbHandheldConnection connection(clie.m_bus, 300ms, 1s);
        ADD_FAILURE() << "connected";
    } catch (const CDlpProtocolError& error) {
        EXPECT_NE(std::string(error.what()).find(GetParam().m_message), std::string::npos)
            << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Failures, UsbHandheldFailureTest, testing::ValuesIn(kFailureCases),
                         [](const testing::TestParamInfo<SFailureCase>& info) {
                             return info.param.m_name;
                         });

// The udev rule that cmake --install puts in place names every model of the table, so a user
// without root can open each of them.
TEST(UsbHandheldModelsTest, TheUdevRuleLetsTheUserOpenEveryKnownModel) {
    std::set<std::pair<unsigned, unsigned>> table;
    for (const SUsbHandheldModel& model : UsbHandheldModels()) {
        EXPECT_TRUE(table.emplace(model.m_wVendorId, model.m_wProductId).second)
            << model.m_szName << " is listed twice";
        EXPECT_EQ(FindUsbHandheldModel(model.m_wVendorId, model.m_wProductId), &model);
    }
    std::ifstream rule(ORVANE_UDEV_RULE);
    ASSERT_TRUE(rule) << ORVANE_UDEV_RULE;
    const std::regex ruleLine(
        R"re(SUBSYSTEM=="usb", .*ATTR\{idVendor\}=="([0-9a-f]{4})", ATTR\{idProduct\}=="([0-9a-f]{4})", .*TAG\+="uaccess".*)re");
    std::set<std::pair<unsigned, unsigned>> ruled;
    for (std::string line; std::getline(rule, line);) {
        std::smatch ids;
        if (line.empty() || line[0] == '#') {
            continue;
        }
        ASSERT_TRUE(std::regex_match(line, ids, ruleLine)) << line;
        ruled.emplace(std::stoul(ids[1], nullptr, 16), std::stoul(ids[2], nullptr, 16));
    }
    EXPECT_EQ(ruled, table);
    // The recorded Clié of Palm OS 4.0 speaks NetSync over USB.
    ASSERT_NE(FindUsbHandheldModel(0x054c, 0x0066), nullptr);
    EXPECT_EQ(FindUsbHandheldModel(0x054c, 0x0066)->m_form, EConnectionForm::NetSync);
    EXPECT_EQ(FindUsbHandheldModel(0x054c, 0x0001), nullptr);
}

// The libusb backend on this machine, which has no handheld: it starts, lists and waits, and
// the wait ends in "no handheld".
TEST(LibUsbBusTest, WaitingOnAMachineWithoutAHandheldEndsInNoHandheld) {
    std::optional<CLibUsbBus> bus;
    try {
        bus.emplace();
    } catch (const CUsbError& error) {
        GTEST_SKIP() << "libusb cannot start here: " << error.what();
    }
    for (const SUsbDeviceId& id : bus->Devices()) {
        if (FindUsbHandheldModel(id.m_wVendorId, id.m_wProductId) != nullptr) {
            GTEST_SKIP() << "a USB handheld is attached: " << id.Text();
        }
    }
    try {
        CUsbHandheldConnection connection(*bus, 300ms, 1s);
        ADD_FAILURE() << "connected";
    } catch (const CDlpTimeout& error) {
        EXPECT_NE(std::string(error.what()).find("no handheld appeared on USB"), std::string::npos);
    }
}

// The hotsync net commands wait on USB through the libusb backend, and say when nothing came.
TEST(UsbCommandTest, NetCommandsWaitOnUsbAndSayWhenNoHandheldCame) {
    const CommandResult list =
        RunCommand(ORVANE_HOTSYNC_PATH, {"net", "list", "--usb", "--wait", "0.3"});
    EXPECT_EQ(list.exitCode, 1);
    if (list.err.find("libusb") == std::string::npos) { // a machine where libusb starts
        EXPECT_NE(list.err.find("hotsync: no handheld appeared on USB within 300 ms"),
                  std::string::npos)
            << list.err;
    }
    for (const char* network : {"--serial-over-tcp", "--port"}) {
        std::vector<std::string> args = {"net", "info", "--usb", network};
        if (network == std::string("--port")) {
            args.push_back("14000");
        }
        const CommandResult refused = RunCommand(ORVANE_HOTSYNC_PATH, args);
        EXPECT_NE(refused.exitCode, 0);
        EXPECT_NE(refused.err.find("excludes"), std::string::npos) << refused.err;
    }
}

} // namespace
