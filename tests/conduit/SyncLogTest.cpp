#include <gtest/gtest.h>

#include <filesystem>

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

TEST(SyncLogTest, UnwritableLogLosesTheLineAndTheHotSyncGoesOn) {
    CTempDir dir;
    const std::string folder = dir.Path() + "/missing/";
    SyncLogStart(folder); // the file cannot be made: its folder is missing
    EXPECT_EQ(SyncLogPath(), folder + "OVSyncLog.txt");
    SyncLogLine("lost");
    EXPECT_FALSE(std::filesystem::exists(folder)); // nothing is made on the way

    // Once the file can be opened, the next line goes in; the lost one stays lost.
    std::filesystem::create_directory(folder);
    SyncLogLine("written");
    EXPECT_EQ(Text(SyncLogPath()), "written\r\n");
    SyncLogStop();
}

} // namespace
