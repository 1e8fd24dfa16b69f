// A handheld with more files than its catalog database OrvaneDB can hold (65,535 records): the
// files beyond the limit are left out and named, and every verdict of the HotSync says so.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "tests/e2e/HotSyncFixture.h"

namespace {

constexpr std::size_t kOrvaneDbMost = 65535;

// The card path of the i-th file that FillCard writes.
std::string ManyFile(std::size_t i) {
    char path[48];
    std::snprintf(path, sizeof path, "/many/f%05zu.txt", i);
    return path;
}

class CatalogLimitTest : public HotSyncFixture {
protected:
    void SetUp() override { SyncOk(); }

    // Files written straight into card 1's folder, as a card reader would put them there.
    void FillCard(std::size_t count) const {
        std::filesystem::create_directories(Device() + "/card1/many");
        for (std::size_t i = 0; i < count; ++i) {
            std::ofstream(Device() + "/card1" + ManyFile(i)) << 'x';
        }
    }
};

TEST_F(CatalogLimitTest, FilesBeyondTheLimitAreNamedAndTheHotSyncHasErrors) {
    const std::size_t stock = Listing()["files"].size() - 3; // less FolderDB, OrvaneDB, PrefsDB
    FillCard(kOrvaneDbMost);
    // The files known already keep their records; the last new ones find no room.
    const std::size_t leftOut = stock + kOrvaneDbMost - kOrvaneDbMost;

    for (int sync = 0; sync < 2; ++sync) { // and the next HotSync finds the same
        const CommandResult result = Sync();
        EXPECT_EQ(result.exitCode, 1) << result.out << result.err;
        EXPECT_NE(result.out.find("Orvane: OK"), std::string::npos) << result.out;
        EXPECT_NE(result.out.find("\nHotSync completed with errors\n"), std::string::npos)
            << result.out;
        EXPECT_NE(result.out.find("The handheld's file catalog is full"), std::string::npos)
            << result.out;
        EXPECT_EQ(result.err.find("a conduit"), std::string::npos) << result.err;
        EXPECT_NE(result.err.find("the handheld's file catalog is full"), std::string::npos)
            << result.err;

        const std::string log = HotSyncLog();
        EXPECT_TRUE(log.ends_with("HotSync completed with errors\n"))
            << log.substr(log.size() - 300);
        for (std::size_t i = kOrvaneDbMost - leftOut; i < kOrvaneDbMost; ++i) {
            EXPECT_NE(log.find(ManyFile(i)), std::string::npos) << ManyFile(i);
        }
        EXPECT_EQ(log.find(ManyFile(kOrvaneDbMost - leftOut - 1)), std::string::npos);
        EXPECT_EQ(Catalog().size(), kOrvaneDbMost);
    }
}

} // namespace
