#include <future>
#include <gtest/gtest.h>

#include "handheld/device/CHandheldDevice.h"
#include "hotsync/dlp/CDlpProtocolError.h"
#include "hotsync/dlp/CDlpSession.h"
#include "hotsync/dlp/CHandheldConnection.h"
#include "hotsync/dlp/CSocketStream.h"
#include "hotsync/dlp/DlpCalls.h"
#include "tests/dlp/ScriptedHandheld.h"
#include "tests/support/TempDir.h"

namespace {

using namespace std::chrono_literals;

// The simulated handheld against a desktop that sends more than it can hold: each write is
// refused as it comes (not at the close), so what it keeps in memory stays within its room.
class DeviceLimitsTest : public ::testing::Test {
protected:
    static constexpr std::uint32_t kRoomKb = 512;

    DeviceLimitsTest() : m_device(MakeDevice(m_dir.File("palm"))) {}

    static CHandheldDevice MakeDevice(const std::string& folder) {
        CDeviceSettings settings;
        settings.m_dwRamKb = kRoomKb;
        settings.m_cards[0] = CCardSlot{CardKind::kSd, kRoomKb, "card1"};
        return CHandheldDevice::Create(folder, settings);
    }

    // The DLP error of the write that was refused, and how many came before it.
    template <typename Write>
    std::pair<std::uint16_t, std::size_t> WriteUntilRefused(Write write, std::size_t most) {
        for (std::size_t i = 0; i < most; ++i) {
            try {
                write();
            } catch (const CDlpCallError& error) {
                return {error.Code(), i};
            }
        }
        return {DlpError::kNone, most};
    }

    CTempDir m_dir;
    CHandheldDevice m_device;
};

TEST_F(DeviceLimitsTest, WritesBeyondTheRoomAreRefusedAsTheyCome) {
    CListeningSocket listener("127.0.0.1", 0);
    CScriptedHandheld handheld(m_device, listener.Port(), [](const SDlpRequest&, SDlpResponse&) {});
    {
        CHandheldConnection connection(listener, EConnectionForm::NetSync, 20s, 5s);
        CDlpSession session(connection.Transport());
        CPalmDatabase db;
        db.m_strName = "Big";
        db.m_dwType = 0x44415441;
        const std::uint8_t handle = session.CreateDb(db);
        // A record above 64 KB is more than Palm OS holds.
        const auto tooLarge = WriteUntilRefused(
            [&] {
                session.WriteRecord(handle, CPalmRecord{0, 0, std::vector<std::uint8_t>(65536)});
            },
            1);
        EXPECT_EQ(tooLarge.first, DlpError::kLimitExceeded);
        const std::size_t record = 60000;
        const auto full = WriteUntilRefused(
            [&] {
                session.WriteRecord(handle, CPalmRecord{0, 0, std::vector<std::uint8_t>(record)});
            },
            100);
        EXPECT_EQ(full.first, DlpError::kNotEnoughSpace);
        EXPECT_LE(full.second, kRoomKb * 1024 / record);

        session.CreateFile(1, "/big.bin");
        const std::uint32_t file = session.OpenFile(1, "/big.bin", VfsOpenMode::kWrite);
        const std::size_t chunk = 0x7000;
        const auto cardFull = WriteUntilRefused(
            [&] { session.WriteFile(file, std::vector<std::uint8_t>(chunk)); }, 1000);
        EXPECT_EQ(cardFull.first, DlpError::kNotEnoughSpace);
        EXPECT_LE(cardFull.second, kRoomKb * 1024 / chunk);
        session.EndOfSync();
    }
    EXPECT_EQ(handheld.Finish(), "");
    EXPECT_FALSE(m_device.Ram().Find("Big"));
}

} // namespace
