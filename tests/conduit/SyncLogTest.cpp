#include <gtest/gtest.h>

#include "conduit/engine/SyncLog.h"
#include "tests/support/TempDir.h"

namespace {

std::string Text(const std::string& path) {
    const auto bytes = ReadBytes(path);
    return {bytes.begin(), bytes.end()};
}

TEST(SyncLogTest, LinesEndInCrLfAndStartEmptiesTheLog) {
    CTempDir dir;
    SyncLogLine("before any HotSync");
    WriteBytes(dir.File("OVSyncLog.txt"), {'o', 'l', 'd'});
    SyncLogStart(dir.Path());
    EXPECT_EQ(SyncLogPath(), dir.File("OVSyncLog.txt"));
    EXPECT_EQ(Text(SyncLogPath()), "");
    SyncLogLine("File Sync Failed");
    {
        CSyncLogSection section("PreSyncProcess");
        SyncLogLine("inside");
    }
    EXPECT_EQ(Text(SyncLogPath()),
              "File Sync Failed\r\nPreSyncProcess: Begin\r\ninside\r\nPreSyncProcess: End\r\n");
    SyncLogStop();
    SyncLogLine("after the HotSync");
    EXPECT_EQ(Text(dir.File("OVSyncLog.txt")).find("after"), std::string::npos);
}

TEST(SyncLogTest, UnwritableLogLosesTheLineQuietly) {
    CTempDir dir;
    SyncLogStart(dir.Path() + "/missing/");
    SyncLogLine("lost");
    SyncLogStop();
}

} // namespace
