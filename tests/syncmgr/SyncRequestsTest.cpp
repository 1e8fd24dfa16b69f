// The Orvane conduit run as the HotSync Manager runs it, in this process, on a simulated handheld
// reached over the in-memory DLP connection: the requests a HotSync sends are counted, so that
// the work of one with nothing to do is seen not to grow with the handheld's databases.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "handheld/device/CHandheldDevice.h"
#include "handheld/device/CStockContent.h"
#include "handheld/dlpserver/CSimulatedHandheld.h"
#include "handheld/pdb/CPalmDatabase.h"
#include "hotsync/syncmgr/ConduitInterface.h"
#include "hotsync/syncmgr/SyncSession.h"
#include "palm/FourCharCode.h"
#include "platform/processes/CDynamicLibrary.h"
#include "tests/support/TempDir.h"

namespace {

// A handheld of a stock content and `databases` more record databases of `records` records
// each, and the HotSync user's data folder beside it.
class CCountedHotSyncs {
public:
    CCountedHotSyncs(int databases, int records) {
        CDeviceSettings settings;
        settings.m_strUserName = "Ann Example";
        settings.m_dwRamKb = 65536;
        settings.m_cards[0] = CCardSlot{CardKind::kSd, 8192, ""};
        CHandheldDevice device = CHandheldDevice::Create(m_home.Path() + "/device", settings);
        CStockContent(3'300'000'000u).Fill(device);
        device.HoldForHotSync();
        for (int i = 0; i < databases; ++i) {
            CPalmDatabase db;
            db.m_strName = "Counted " + std::to_string(i);
            db.m_dwType = PalmCode("DATA");
            db.m_dwCreator = PalmCode("CnTd");
            for (int r = 0; r < records; ++r) {
                db.AddRecord({'r', static_cast<std::uint8_t>(r)}, 0);
            }
            device.Ram().Save(db);
        }
        std::filesystem::create_directories(DataFolder());
    }

    std::string DataFolder() const { return m_home.Path() + "/user/Orvane/"; }

    // The requests one HotSync with the action sends to the handheld; the conduit must answer 0.
    std::size_t HotSync(std::int32_t action) const {
        CSimulatedHandheld handheld(CHandheldDevice::Open(m_home.Path() + "/device"));
        BeginSyncSession(handheld.DesktopTransport(), m_home.Path() + "/HotSync.log");
        CDynamicLibrary conduit;
        EXPECT_TRUE(conduit.Load(ORVANE_OVSYNC_PATH)) << conduit.ErrorText();
        auto* open = conduit.Entry<OpenConduitFunction*>(kOpenConduitEntry.name);
        std::optional<SyncPropertiesBytes> properties =
            EncodeSyncProperties({action, DataFolder(), PalmCode("OVRQ"), 0, PalmCode("DATA")});
        EXPECT_EQ(open([](const char*) {}, properties->data()), 0);
        EXPECT_TRUE(EndSyncSession());
        EXPECT_EQ(handheld.Problems(), std::vector<std::string>());
        return handheld.DesktopTransport().RequestCount();
    }

private:
    CTempHome m_home;
};

TEST(SyncRequestsTest, AHotSyncWithNothingToDoAsksTheSameOfAnyNumberOfDatabases) {
    std::size_t unchanged[2] = {};
    std::size_t first[2] = {};
    const int databases[2] = {10, 200};
    for (int i = 0; i < 2; ++i) {
        const CCountedHotSyncs syncs(databases[i], 20);
        first[i] = syncs.HotSync(kSyncActionHandheldOverwrites);
        unchanged[i] = syncs.HotSync(kSyncActionSynchronize);
        EXPECT_EQ(syncs.HotSync(kSyncActionSynchronize), unchanged[i]);
    }
    EXPECT_EQ(unchanged[1], unchanged[0]) << "first HotSyncs: " << first[0] << ", " << first[1];
    // A first HotSync reads each database's catalog record: a request or two for each.
    EXPECT_LE(first[1] - first[0], 2u * (databases[1] - databases[0]));
}

} // namespace
