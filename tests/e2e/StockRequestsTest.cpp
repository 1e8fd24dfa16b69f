// The DLP requests of HotSyncs of a stock handheld over loopback NetSync, counted at the
// handheld: a HotSync with nothing to do must not ask more of a handheld of many databases
// than of one of few, beyond reading its longer database list.

#include <gtest/gtest.h>

#include "hotsync/dlp/DlpCalls.h"
#include "tests/e2e/CountedHandheld.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TempDir.h"

namespace {

constexpr const char* kUser = "Ann Example";

// A HOME with the user and a stock handheld of `databases` record databases besides its stock
// content.
class CStockHandheldHome {
public:
    explicit CStockHandheldHome(int databases) {
        ::setenv("ORVANE_NONINTERACTIVE", "1", 1);
        EXPECT_EQ(RunCommand(ORVANE_HOTSYNC_PATH, {"user", "add", kUser}).exitCode, 0);
        const CommandResult made =
            RunCommand(ORVANE_HOTSYNC_PATH, {"device", "create", Device(), "--user", kUser,
                                             "--stock", "--ram-kb", "65536", "--card1", "sd:8192"});
        EXPECT_EQ(made.exitCode, 0) << made.err;
        AddRecordDatabases(Device(), databases, 1, 2);
    }

    std::string Device() const { return m_home.Path() + "/device"; }

    // The requests the handheld answers while `hotsync ARGS --port P` runs; the command must
    // succeed.
    SRequestCounts Requests(std::vector<std::string> args) const {
        const std::uint16_t port = FreeLoopbackPort();
        CCountedHandheld handheld(Device(), port);
        args.insert(args.end(), {"--port", std::to_string(port)});
        const CommandResult desktop = RunCommand(ORVANE_HOTSYNC_PATH, args);
        EXPECT_EQ(desktop.exitCode, 0) << desktop.out << desktop.err;
        return handheld.Requests();
    }
    SRequestCounts HotSync() const { return Requests({"sync", "--user", kUser, "--net"}); }

private:
    CTempHome m_home;
};

TEST(StockRequestsTest, ANoChangeHotSyncAsksOnlyTheLongerDatabaseListOfMoreDatabases) {
    const int sizes[2] = {100, 1000};
    SRequestCounts first[2];
    SRequestCounts unchanged[2];
    for (int i = 0; i < 2; ++i) {
        const CStockHandheldHome home(sizes[i]);
        first[i] = home.HotSync();
        home.HotSync(); // the handheld's memory figures settle: PrefsDB takes the first's
        unchanged[i] = home.HotSync();
        EXPECT_EQ(home.HotSync().Total(), unchanged[i].Total()) << sizes[i] << " databases";
    }
    const auto list = [](const SRequestCounts& counts) {
        return counts.Of(DlpCommand::kReadDbList);
    };
    ASSERT_GT(list(unchanged[1]), list(unchanged[0]));
    EXPECT_LE(unchanged[1].Total() - std::min(unchanged[1].Total(), unchanged[0].Total()),
              list(unchanged[1]) - list(unchanged[0]))
        << "no-change HotSyncs: " << unchanged[0].Total() << " and " << unchanged[1].Total()
        << " requests, of them " << list(unchanged[0]) << " and " << list(unchanged[1])
        << " for the database list; first HotSyncs: " << first[0].Total() << " and "
        << first[1].Total();
}

// The catalog's records that a request changes are written back, not the whole catalog: one
// queued deletion writes as many records on a handheld of many databases as on one of few.
TEST(StockRequestsTest, AQueuedDeletionWritesOnlyTheRecordsItChanges) {
    const int sizes[2] = {100, 1000};
    std::uint64_t writes[2] = {};
    for (int i = 0; i < 2; ++i) {
        const CStockHandheldHome home(sizes[i]);
        home.HotSync();
        home.HotSync();
        const CommandResult queued =
            RunCommand(ORVANE_ORVANE_PATH, {"delete", "--user", kUser, "--yes", "Travel Guide"});
        ASSERT_EQ(queued.exitCode, 0) << queued.out << queued.err;
        const SRequestCounts changed = home.HotSync();
        writes[i] = changed.Of(DlpCommand::kWriteRecord) + changed.Of(DlpCommand::kDeleteRecord);
    }
    EXPECT_EQ(writes[0], writes[1]) << writes[0] << " and " << writes[1] << " records written";
}

} // namespace
