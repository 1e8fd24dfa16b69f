// orvane show: an entry's properties as the File Properties dialog shows them.
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/catalog/FilesDatFixture.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TempDir.h"

namespace {

// Noon of 2 January 1971 as the handheld keeps it: the same date in every time zone.
constexpr std::uint32_t kJan2nd1971Noon = 2082844800u + 86400u * 366u + 43200u;

class ShowCommandTest : public testing::Test {
protected:
    ShowCommandTest() {
        FilesDatRecord memo;
        memo.name = "Memo Pad";
        memo.type = "appl";
        memo.creator = "memo";
        memo.deviceId = 41;
        memo.size = 0;
        memo.date = kJan2nd1971Noon;
        FilesDatRecord report;
        report.name = "41"; // a name that looks like the other entry's id
        report.storage = 2;
        report.entryId = 7;
        report.type = "libr";
        report.attributes = 0x0100;
        report.size = 1500;
        report.date = kJan2nd1971Noon;
        WriteBytes(m_dir.File("files.dat"), FilesDatBytes({memo, report}));
        std::ofstream(m_strPcFile) << "memo\n";
    }

    CommandResult Show(const std::string& entry, bool json = false) const {
        std::vector<std::string> arguments{"show", "--data", m_dir.Path(), entry};
        if (json) {
            arguments.push_back("--json");
        }
        return RunCommand(ORVANE_ORVANE_PATH, arguments);
    }

    CTempDir m_dir;
    std::string m_strPcFile = m_dir.File("memo.txt");
};

TEST_F(ShowCommandTest, PrintsTheDialogsFieldsAsText) {
    ASSERT_EQ(
        RunCommand(ORVANE_ORVANE_PATH, {"link", "--data", m_dir.Path(), "Memo Pad", m_strPcFile})
            .exitCode,
        0);
    const CommandResult shown = Show("Memo Pad");
    ASSERT_EQ(shown.exitCode, 0) << shown.err;
    EXPECT_EQ(shown.out, "Name:           Memo Pad\n"
                         "Type:           appl\n"
                         "Creator:        memo\n"
                         "Linked to File: " +
                             m_strPcFile +
                             "\n"
                             "Location:       RAM\n"
                             "Size:           0 bytes\n"
                             "Date:           01/02/71\n"
                             "System:         no\n"
                             "Hidden:         no\n");
}

TEST_F(ShowCommandTest, JsonNamesEntriesAsTheOtherCommandsDo) {
    const auto json = [&](const std::string& entry) {
        const CommandResult shown = Show(entry, true);
        EXPECT_EQ(shown.exitCode, 0) << shown.err;
        return nlohmann::json::parse(shown.out);
    };
    const nlohmann::json byName = json("41"); // no entry has the id 41: the name counts
    EXPECT_EQ(byName["name"], "41");
    EXPECT_EQ(byName["location"], "Card2");
    EXPECT_EQ(byName["size"], "1500 bytes");
    EXPECT_TRUE(byName["linkedFile"].is_null());
    EXPECT_EQ(byName["system"], true);
    EXPECT_EQ(byName["hidden"], true);
    EXPECT_EQ(json("7")["name"], "41"); // the entry id
    EXPECT_EQ(json("memo pad")["type"], "appl");

    for (const char* missing : {"nothing", "0"}) {
        const CommandResult shown = Show(missing, true);
        EXPECT_EQ(shown.exitCode, 2) << missing;
        EXPECT_NE(shown.err.find("no file in the catalog"), std::string::npos) << shown.err;
    }
}

} // namespace
